/*
 * Reads the headerData element from the outside in: the submission type, then the filer info,
 * which in turn reads the filer and its credentials. The first failure met at any level is passed
 * up unchanged, so the order of the checks decides which gap is reported. Optional groups such as
 * flags and contact are left empty when their element is absent.
 */
#include "form13f/header_data.h"

#include "record/required_field.h"

namespace edgar::form13f {
namespace {

using xml::child_bool;
using xml::child_element;
using xml::child_text;
using xml::Node;

FilerFlags read_flags(const Node& flags) {
  // All three members have the same type, so this order must match that of FilerFlags or values
  // land in the wrong flag.
  return FilerFlags{
      child_bool(flags, "confirmingCopyFlag"),
      child_bool(flags, "returnCopyFlag"),
      child_bool(flags, "overrideInternetFlag"),
  };
}

FilerContact read_contact(const Node& contact) {
  return FilerContact{
      child_text(contact, "contactName"),
      child_text(contact, "contactPhoneNumber"),
      child_text(contact, "contactEmailAddress"),
  };
}

xml::Outcome<Filer> read_filer(const Node& filer_info) {
  Filer filer;
  const Node* el = nullptr;
  const Node* credentials = nullptr;
  if (auto f = record::required_element(filer_info, "filer", el)) return std::move(*f);
  // Looks inside el, so it must follow the check that sets it.
  if (auto f = record::required_element(*el, "credentials", credentials)) return std::move(*f);
  if (auto f = record::required_text(*credentials, "cik", filer.credentials.cik)) return std::move(*f);
  if (auto f = record::required_text(*credentials, "ccc", filer.credentials.ccc)) return std::move(*f);
  // The file number belongs to the filer, not to its credentials.
  filer.file_number = child_text(*el, "fileNumber");
  return filer;
}

xml::Outcome<FilerInfo> read_filer_info(const Node& header) {
  FilerInfo info;
  const Node* el = nullptr;
  if (auto f = record::required_element(header, "filerInfo", el)) return std::move(*f);
  if (auto f = record::required_text(*el, "liveTestFlag", info.live_test_flag)) return std::move(*f);
  // An empty flags element gives a FilerFlags with three unset values, which differs from having
  // no flags element.
  if (const Node* flags = child_element(*el, "flags")) info.flags = read_flags(*flags);
  xml::Outcome<Filer> filer = read_filer(*el);
  if (!filer.ok()) return std::move(filer.failure());
  info.filer = filer.value();
  if (const Node* contact = child_element(*el, "contact")) info.contact = read_contact(*contact);
  if (const Node* n = child_element(*el, "notifications")) {
    info.notifications = FilerNotifications{child_text(*n, "emailAddress")};
  }
  // Checked after the filer, so a header lacking both reports the filer's failure.
  if (auto f = record::required_text(*el, "periodOfReport", info.period_of_report)) return std::move(*f);
  info.denovo_request = child_bool(*el, "denovoRequest");
  return info;
}

}  // namespace

xml::Outcome<HeaderData> read_header_data(const Node& root) {
  HeaderData header;
  const Node* el = nullptr;
  if (auto f = record::required_element(root, "headerData", el)) return std::move(*f);
  if (auto f = record::required_text(*el, "submissionType", header.submission_type)) return std::move(*f);
  xml::Outcome<FilerInfo> info = read_filer_info(*el);
  if (!info.ok()) return std::move(info.failure());
  header.filer_info = info.value();
  return header;
}

}  // namespace edgar::form13f
