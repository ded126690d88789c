// The list of documents that a Form 13F primary document may carry.
#pragma once

#include <vector>

#include "record/field.h"
#include "xml/lookup.h"
#include "xml/node.h"

namespace edgar::form13f {

// A document element; every field is optional.
struct DocumentEntry {
  xml::Text conformed_name;
  xml::Text conformed_document_type;
  xml::Text description;
  xml::Text contents;  // whole, however long

  static constexpr auto fields() {
    using R = DocumentEntry;
    return std::tuple{
        record::field("conformedName", &R::conformed_name),
        record::field("conformedDocumentType", &R::conformed_document_type),
        record::field("description", &R::description),
        record::field("contents", &R::contents)
    };
  }
};

// Every document of every documents child of a formData element, in
// document order. Never fails.
std::vector<DocumentEntry> read_document_entries(const xml::Node& form_data);

}  // namespace edgar::form13f
