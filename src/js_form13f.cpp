#include "bindings.h"

namespace edgar::js {

xml::Outcome<napi_value> bind_form13f(Converter&, const xml::Node&) {
  return xml::ReaderFailure{"parseForm13F is not built yet"};
}

}  // namespace edgar::js
