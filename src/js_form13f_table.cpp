// parseForm13FTable: { entries: [holding, ...] }.
#include "bindings.h"
#include "form13f/info_table.h"

namespace edgar::js {

const DecoderSource& form13f_table_decoder() { return decoder_source<form13f::InfoTableEntry>(); }

void Form13FTableBinding::take(form13f::InfoTableEntry&& entry) { converter_->append(entry); }

// The entries were appended one at a time by take(), so this step only wraps the finished list
// under the single property entries.
xml::Outcome<napi_value> Form13FTableBinding::convert(Converter& js) {
  return js.object("entries", js.appended<form13f::InfoTableEntry>());
}

}  // namespace edgar::js
