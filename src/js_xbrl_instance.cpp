// parseXbrlInstance: the normalised instance, built through its field
// tables. Contexts and units come out as arrays in document order; the
// subpath module keys them by id.
#include <utility>

#include "bindings.h"

namespace edgar::js {

const DecoderSource& xbrl_instance_decoder() { return decoder_source<xbrl::InstanceRecord>(); }

xml::Outcome<napi_value> XbrlInstanceBinding::convert(Converter& js) {
  xml::Outcome<xbrl::InstanceRecord> read = reader.finish();
  if (!read.ok()) return std::move(read.failure());
  return js.build(read.value());
}

}  // namespace edgar::js
