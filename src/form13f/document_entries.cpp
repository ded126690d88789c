/*
 * Flattens the document elements of all documents groups under a formData element into one list.
 */
#include "form13f/document_entries.h"

namespace edgar::form13f {

std::vector<DocumentEntry> read_document_entries(const xml::Node& form_data) {
  std::vector<DocumentEntry> entries;
  for (const xml::Node& documents : xml::child_elements(form_data, "documents")) {
    for (const xml::Node& doc : xml::child_elements(documents, "document")) {
      // A document with none of these children still adds an entry, so positions match the
      // elements.
      entries.push_back(DocumentEntry{
          xml::child_text(doc, "conformedName"),
          xml::child_text(doc, "conformedDocumentType"),
          xml::child_text(doc, "description"),
          xml::child_text(doc, "contents"),
      });
    }
  }
  return entries;
}

}  // namespace edgar::form13f
