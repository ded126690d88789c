// The Form 13F primary document as a whole: header data and form data.
#pragma once

#include <optional>
#include <vector>

#include "form13f/cover_page.h"
#include "form13f/document_entries.h"
#include "form13f/header_data.h"
#include "form13f/signature_block.h"
#include "form13f/summary_page.h"
#include "record/field.h"
#include "xml/failure.h"
#include "xml/lookup.h"
#include "xml/node.h"

namespace edgar::form13f {

struct FormData {
  CoverPage cover_page;
  SignatureBlock signature_block;
  std::optional<SummaryPage> summary_page;
  std::vector<DocumentEntry> documents;

  static constexpr auto fields() {
    using R = FormData;
    return std::tuple{
        record::field("coverPage", &R::cover_page),
        record::field("signatureBlock", &R::signature_block),
        record::field("summaryPage", &R::summary_page),
        record::field("documents", &R::documents)
    };
  }
};

struct Form13FSubmission {
  xml::Text schema_version;
  HeaderData header_data;
  FormData form_data;

  static constexpr auto fields() {
    using R = Form13FSubmission;
    return std::tuple{
        record::field("schemaVersion", &R::schema_version),
        record::field("headerData", &R::header_data),
        record::field("formData", &R::form_data)
    };
  }
};

// Reads a formData element: cover page, signature block, summary page and
// documents, in that order, stopping at the first failure.
xml::Outcome<FormData> read_form_data(const xml::Node& form_data);

// Reads the whole document from its root element, whatever the root's name.
// Every header check comes before any form data check.
xml::Outcome<Form13FSubmission> read_form13f_submission(const xml::Node& root);

}  // namespace edgar::form13f
