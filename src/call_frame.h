// The call frame shared by the four exported functions: read the first
// argument as text, parse it, run the filing reader, convert, and throw
// every failure as an Error with a code and a message.
#pragma once

#include <node_api.h>

#include "call_error.h"
#include "converter.h"
#include "xml/document.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::js {

// Reads the document's root element and builds the result object with js.
// A reader failure comes back as the outcome's failure; a failing host call
// is recorded in js.
using Binding = xml::Outcome<napi_value> (*)(Converter& js, const xml::Node& root);

// A reader that takes each child of the root as it closes, and the result
// built from what it kept once the whole text has been read without fault.
// The reader may convert what it reads with js as it goes; a failure there
// is reported only when the text has read well.
class StreamBinding {
 public:
  virtual xml::RootChildReader& child_reader(Converter& js) = 0;
  // Whether the reader copies whatever it keeps of a child before its read
  // returns, so that the text can be read a window at a time.
  virtual bool reads_in_windows() const { return false; }
  // Asked once the text has read well: whether it must be read once more
  // (the reader then starts again, and what was appended is dropped).
  virtual bool read_again() { return false; }
  virtual xml::Outcome<napi_value> convert(Converter& js) = 0;

 protected:
  ~StreamBinding() = default;
};

// A reader that takes the rows of some children of the root as they close
// (the entries of a table), and then reads the rest of the tree; once the
// whole text has read well, the result is built from both. For JSON output
// and small documents nothing is streamed: convert reads the whole tree.
class RowBinding {
 public:
  virtual xml::RowReader& row_reader(Converter& js) = 0;
  virtual xml::Outcome<napi_value> convert(Converter& js, const xml::Node& root) = 0;

 protected:
  ~RowBinding() = default;
};

// xml_error_prefix goes before the XML reader's message (empty for none).
// For JSON output the document is UTF-8 bytes (a Uint8Array), read whole,
// and the result is its JSON text as UTF-8 bytes (a Buffer).
napi_value run_call(napi_env env, napi_callback_info info, const char* xml_error_prefix, Binding binding,
                    Output output);
napi_value run_call(napi_env env, napi_callback_info info, const char* xml_error_prefix, StreamBinding& binding,
                    Output output);
napi_value run_call(napi_env env, napi_callback_info info, const char* xml_error_prefix, RowBinding& binding,
                    Output output);

// The throw procedure: rethrows a captured exception, throws nothing when
// one is already pending, and otherwise throws Error{code, message}.
void throw_error(napi_env env, const CallError& error);

}  // namespace edgar::js
