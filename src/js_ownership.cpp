#include "bindings.h"

namespace edgar::js {

xml::Outcome<napi_value> bind_ownership_form(Converter&, const xml::Node&) {
  return xml::ReaderFailure{"parseOwnershipForm is not built yet"};
}

}  // namespace edgar::js
