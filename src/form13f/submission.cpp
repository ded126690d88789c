/*
 * Assembles a whole submission from the section readers: the header first, then the form data,
 * part by part. Each outcome is checked before its value is taken and a failure is returned as it
 * came, so the caller gets a full record or none.
 */
#include "form13f/submission.h"

#include <utility>

#include "record/required_field.h"

namespace edgar::form13f {

using xml::Node;

xml::Outcome<FormData> read_form_data(const Node& form_data) {
  FormData d;
  const Node* cover = nullptr;
  if (auto f = record::required_element(form_data, "coverPage", cover)) return std::move(*f);
  xml::Outcome<CoverPage> cover_page = read_cover_page(*cover);
  if (!cover_page.ok()) return std::move(cover_page.failure());
  d.cover_page = std::move(cover_page.value());
  // This reader and the summary page's take formData and find their own child, unlike
  // read_cover_page, which expects the coverPage element itself.
  xml::Outcome<SignatureBlock> signature = read_signature_block(form_data);
  if (!signature.ok()) return std::move(signature.failure());
  d.signature_block = signature.value();
  xml::Outcome<std::optional<SummaryPage>> summary = read_summary_page(form_data);
  if (!summary.ok()) return std::move(summary.failure());
  // May be an empty optional even on success.
  d.summary_page = std::move(summary.value());
  d.documents = read_document_entries(form_data);
  return d;
}

xml::Outcome<Form13FSubmission> read_form13f_submission(const Node& root) {
  Form13FSubmission s;
  // Optional: a missing version does not stop the read.
  s.schema_version = xml::child_text(root, "schemaVersion");
  xml::Outcome<HeaderData> header = read_header_data(root);
  if (!header.ok()) return std::move(header.failure());
  s.header_data = std::move(header.value());
  const Node* form_data = nullptr;
  if (auto f = record::required_element(root, "formData", form_data)) return std::move(*f);
  xml::Outcome<FormData> data = read_form_data(*form_data);
  if (!data.ok()) return std::move(data.failure());
  s.form_data = std::move(data.value());
  return s;
}

}  // namespace edgar::form13f
