// parseOwnershipForm: reads the document, then builds its result object.
#include <utility>

#include "bindings.h"
#include "ownership/ownership_document.h"

namespace edgar::js {

const DecoderSource& ownership_decoder() { return decoder_source<ownership::OwnershipDocument>(); }

xml::Outcome<napi_value> bind_ownership_form(Converter& js, const xml::Node& root) {
  xml::Outcome<ownership::OwnershipDocument> doc = ownership::read_ownership_document(root);
  if (!doc.ok()) return std::move(doc.failure());
  return js.build(doc.value());
}

}  // namespace edgar::js
