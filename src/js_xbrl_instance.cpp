// parseXbrlInstance: the normalised instance, built through its field
// tables. The facts are appended to their list as they are read; the rest
// is built once the whole text has read well. Contexts and units come out
// as arrays in document order; the subpath module keys them by id.
#include <utility>

#include "bindings.h"

namespace edgar::js {

const DecoderSource& xbrl_instance_decoder() { return decoder_source<xbrl::InstanceRecord>(); }
const DecoderSource& xbrl_fact_list_decoder() { return decoder_source<xbrl::InstanceFact>(); }

void XbrlInstanceBinding::take(const xbrl::InstanceFact& fact) { converter_->append(fact); }

xml::Outcome<napi_value> XbrlInstanceBinding::convert(Converter& js) {
  xml::Outcome<xbrl::InstanceRecord> read = finish();
  if (!read.ok()) return std::move(read.failure());
  napi_value facts = js.appended<xbrl::InstanceFact>();
  napi_value result = js.build(read.value());
  js.replace(result, "facts", facts);
  return result;
}

}  // namespace edgar::js
