// One binding per exported function: it runs the filing reader on the root
// element and converts its record.
#pragma once

#include "call_frame.h"

namespace edgar::js {

xml::Outcome<napi_value> bind_form13f(Converter& js, const xml::Node& root);
xml::Outcome<napi_value> bind_form13f_table(Converter& js, const xml::Node& root);
xml::Outcome<napi_value> bind_ownership_form(Converter& js, const xml::Node& root);
xml::Outcome<napi_value> bind_xbrl(Converter& js, const xml::Node& root);

}  // namespace edgar::js
