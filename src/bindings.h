// One binding per exported function: it runs the filing reader on the root
// element and converts its record; and the decoder of each result.
#pragma once

#include "call_frame.h"

namespace edgar::js {

xml::Outcome<napi_value> bind_form13f(Converter& js, const xml::Node& root);
xml::Outcome<napi_value> bind_form13f_table(Converter& js, const xml::Node& root);
xml::Outcome<napi_value> bind_ownership_form(Converter& js, const xml::Node& root);
xml::Outcome<napi_value> bind_xbrl(Converter& js, const xml::Node& root);

const DecoderSource& form13f_decoder();
const DecoderSource& form13f_table_decoder();
const DecoderSource& ownership_decoder();
const DecoderSource& xbrl_decoder();

}  // namespace edgar::js
