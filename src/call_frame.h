// The call frame shared by the four exported functions: read the first
// argument as text, parse it, run the filing reader, convert, and throw
// every failure as an Error with a code and a message.
#pragma once

#include <node_api.h>

#include "call_error.h"
#include "converter.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::js {

// Reads the document's root element and builds the result object with js.
// A reader failure comes back as the outcome's failure; a failing host call
// is recorded in js.
using Binding = xml::Outcome<napi_value> (*)(Converter& js, const xml::Node& root);

// xml_error_prefix goes before the XML reader's message (empty for none).
napi_value run_call(napi_env env, napi_callback_info info, const char* xml_error_prefix, Binding binding);

// The throw procedure: rethrows a captured exception, throws nothing when
// one is already pending, and otherwise throws Error{code, message}.
void throw_error(napi_env env, const CallError& error);

}  // namespace edgar::js
