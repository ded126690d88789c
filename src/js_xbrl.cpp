#include "bindings.h"

namespace edgar::js {

xml::Outcome<napi_value> bind_xbrl(Converter&, const xml::Node&) {
  return xml::ReaderFailure{"parseXbrl is not built yet"};
}

}  // namespace edgar::js
