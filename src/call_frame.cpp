#include "call_frame.h"

#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "argument_text.h"
#include "environment.h"
#include "xml/document.h"

namespace edgar::js {
namespace {

const char* status_name(napi_status status) {
  static const char* const kNames[] = {
      "Ok",
      "InvalidArg",
      "ObjectExpected",
      "StringExpected",
      "NameExpected",
      "FunctionExpected",
      "NumberExpected",
      "BooleanExpected",
      "ArrayExpected",
      "GenericFailure",
      "PendingException",
      "Cancelled",
      "EscapeCalledTwice",
      "HandleScopeMismatch",
      "CallbackScopeMismatch",
      "QueueFull",
      "Closing",
      "BigintExpected",
      "DateExpected",
      "ArrayBufferExpected",
      "DetachableArraybufferExpected",
      "WouldDeadlock",
      "NoExternalBuffersAllowed",
  };
  auto i = static_cast<unsigned>(status);
  return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "Unknown";
}

// Reads a JavaScript string value into UTF-8 bytes.
bool read_utf8(napi_env env, napi_value v, std::string& out, napi_status& status) {
  std::size_t len = 0;
  status = napi_get_value_string_utf8(env, v, nullptr, 0, &len);
  if (status != napi_ok) return false;
  out.resize(len + 1);
  std::size_t copied = 0;
  status = napi_get_value_string_utf8(env, v, out.data(), out.size(), &copied);
  if (status != napi_ok) return false;
  out.resize(copied);
  return true;
}

// Takes the exception that a failed host call left pending, so that it can
// be rethrown unchanged.
CallError pending_exception(napi_env env, napi_status status) {
  CallError e{status, "", nullptr};
  napi_value exc = nullptr;
  if (napi_get_and_clear_last_exception(env, &exc) == napi_ok && exc != nullptr) {
    napi_valuetype t = napi_undefined;
    // With nothing pending the host hands back undefined.
    if (napi_typeof(env, exc, &t) == napi_ok && t != napi_undefined) e.exception = exc;
  }
  return e;
}

// Describes a value that is not a string, for the StringExpected message.
// Fails only when describing it runs JavaScript that throws.
bool describe(napi_env env, napi_value v, std::string& out, CallError& error) {
  napi_valuetype type = napi_undefined;
  napi_status st = napi_typeof(env, v, &type);
  if (st != napi_ok) {
    out = "Unknown";
    return true;
  }
  switch (type) {
    case napi_undefined:
      out = "Undefined";
      return true;
    case napi_null:
      out = "Null";
      return true;
    case napi_symbol:
      out = "Symbol";
      return true;
    case napi_external:
      out = "External";
      return true;
    case napi_boolean:
    case napi_number: {
      napi_value s = nullptr;
      if ((st = napi_coerce_to_string(env, v, &s)) != napi_ok || !read_utf8(env, s, out, st)) {
        error = pending_exception(env, st);
        return false;
      }
      return true;
    }
    case napi_object: {
      napi_value global = nullptr, json = nullptr, stringify = nullptr, text = nullptr;
      if ((st = napi_get_global(env, &global)) != napi_ok ||
          (st = napi_get_named_property(env, global, "JSON", &json)) != napi_ok ||
          (st = napi_get_named_property(env, json, "stringify", &stringify)) != napi_ok ||
          (st = napi_call_function(env, json, stringify, 1, &v, &text)) != napi_ok) {
        error = pending_exception(env, st);
        return false;
      }
      std::string body;
      // JSON.stringify gives undefined for values it cannot represent.
      if (!read_utf8(env, text, body, st)) body = "undefined";
      out = "Object " + body;
      return true;
    }
    case napi_function: {
      napi_value name = nullptr;
      std::string text;
      if ((st = napi_get_named_property(env, v, "name", &name)) != napi_ok) {
        error = pending_exception(env, st);
        return false;
      }
      if (!read_utf8(env, name, text, st)) text.clear();
      out = "function " + (text.empty() ? std::string("anonymous") : text) + "(..) ";
      return true;
    }
    default:
      out = "Unknown";
      return true;
  }
}

// Reads the first argument as text, or says why it cannot be.
bool read_argument(napi_env env, napi_value arg, ArgumentText& text, CallError& error) {
  napi_status st = napi_ok;
  if (text.read(env, arg, st)) return true;
  if (st == napi_pending_exception) {
    error = pending_exception(env, st);
    return false;
  }
  std::string desc;
  if (!describe(env, arg, desc, error)) return false;
  error = CallError{st, "Failed to convert JavaScript value `" + desc + "` into a string", nullptr};
  return false;
}

// V8 refuses strings of more UTF-8 bytes than this (its longest string on
// 64-bit systems), and on 32-bit systems strings of half as many.
constexpr std::size_t kMessageLimits[] = {0x1fffffe8, 0x0ffffff0, 4096};

// The start of text, at most limit bytes with the note, cut at a character
// boundary: "<start>… [N bytes cut]".
std::string shortened(std::string_view text, std::size_t limit) {
  constexpr std::string_view kNote = "\xE2\x80\xA6 [ bytes cut]";
  std::size_t keep = limit - kNote.size() - 20;  // 20: the digits of any size_t
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  std::string out(text.substr(0, keep));
  out += "\xE2\x80\xA6 [" + std::to_string(text.size() - keep) + " bytes cut]";
  return out;
}

// The error message as a JavaScript string, shortened when the host cannot
// hold it whole.
bool make_message(napi_env env, const std::string& text, napi_value& out) {
  if (napi_create_string_utf8(env, text.data(), text.size(), &out) == napi_ok) return true;
  for (std::size_t limit : kMessageLimits) {
    if (text.size() <= limit) continue;
    try {
      std::string cut = shortened(text, limit);
      if (napi_create_string_utf8(env, cut.data(), cut.size(), &out) == napi_ok) return true;
    } catch (const std::bad_alloc&) {
    }
  }
  return false;
}

// Whether this thread can no longer run JavaScript (a worker being
// terminated, an environment shutting down): a lookup on a fresh object,
// which runs no JavaScript of its own, then fails as pending too.
bool stopping(napi_env env) {
  napi_value probe = nullptr, key = nullptr;
  bool has = false;
  return napi_create_object(env, &probe) == napi_ok && napi_create_string_utf8(env, "x", 1, &key) == napi_ok &&
         napi_has_own_property(env, probe, key, &has) == napi_pending_exception;
}

}  // namespace

void throw_error(napi_env env, const CallError& error) {
  if (error.status == napi_pending_exception && error.exception == nullptr) {
    // Normally the exception is still pending. A thread being terminated
    // has none, and every host call that could run JavaScript fails there
    // the same way: the termination must go on unhindered, since an error
    // thrown now would replace it and let the thread run on. Otherwise the
    // error below is thrown, so that the call never seems to succeed.
    bool pending = true;
    if (napi_is_exception_pending(env, &pending) != napi_ok || pending || stopping(env)) return;
  }
  if (error.exception != nullptr) {
    napi_throw(env, error.exception);
    return;
  }
  const char* name = status_name(error.status);
  napi_value code = nullptr, message = nullptr, err = nullptr;
  if (napi_create_string_utf8(env, name, NAPI_AUTO_LENGTH, &code) == napi_ok &&
      make_message(env, error.message, message) && napi_create_error(env, code, message, &err) == napi_ok &&
      napi_throw(env, err) == napi_ok) {
    return;
  }
  // The host could not make the error object: throw what it still can, so
  // that the call never seems to succeed.
  napi_throw_error(env, name, "the error of this call could not be made");
}

namespace {

// The usual size of the window a streamed argument is read in. Tests set
// EDGAR_XML_WINDOW_BYTES (read once) so that small documents cross many
// windows.
std::size_t window_bytes() {
  constexpr std::size_t kWindowBytes = 256 * 1024;
  static const std::size_t bytes = [] {
    const char* set = std::getenv("EDGAR_XML_WINDOW_BYTES");
    char* end = nullptr;
    unsigned long long v = set == nullptr ? 0 : std::strtoull(set, &end, 10);
    return v > 0 && *end == '\0' ? static_cast<std::size_t>(v) : kWindowBytes;
  }();
  return bytes;
}

// The steps every call shares; parse reads the argument and parses it, and
// read turns the parsed document into the result.
template <class Parse, class Read>
napi_value run(napi_env env, napi_callback_info info, const char* xml_error_prefix, Output output, Parse parse,
               Read read) {
  std::size_t argc = 1;
  napi_value arg = nullptr;
  napi_status st = napi_get_cb_info(env, info, &argc, &arg, nullptr, nullptr);
  if (st != napi_ok) {
    throw_error(env, CallError{st, "Failed to initialize napi function call.", nullptr});
    return nullptr;
  }
  if (argc == 0 && (st = napi_get_undefined(env, &arg)) != napi_ok) {
    throw_error(env, CallError{st, "Failed to initialize napi function call.", nullptr});
    return nullptr;
  }

  CallError error;
  try {
    Environment* environment = Environment::of(env);
    ArgumentText text(environment);
    Converter js(env, environment, output);
    xml::ParseResult parsed;
    if (!parse(js, environment, arg, text, parsed, error)) {
      throw_error(env, error);
      return nullptr;
    }
    if (!parsed.ok) {
      throw_error(env, CallError{napi_generic_failure, xml_error_prefix + parsed.error, nullptr});
      return nullptr;
    }
    xml::Outcome<napi_value> result = read(js, parsed.document);
    if (!result.ok()) {
      error = CallError{napi_generic_failure, std::move(result.failure().message), nullptr};
    } else if (!js.failed()) {
      return result.value();
    } else {
      error = js.error();
    }
  } catch (const std::bad_alloc&) {
    error = CallError{napi_generic_failure, "out of memory while reading the document", nullptr};
  }
  throw_error(env, error);
  return nullptr;
}

// Reads the first argument as a view of its bytes: a Uint8Array (a Buffer).
bool read_bytes(napi_env env, napi_value arg, std::string_view& out, CallError& error) {
  bool is_typed = false;
  napi_status st = napi_is_typedarray(env, arg, &is_typed);
  napi_typedarray_type type = napi_int8_array;
  void* data = nullptr;
  std::size_t length = 0;
  if (st == napi_ok && is_typed) st = napi_get_typedarray_info(env, arg, &type, &length, &data, nullptr, nullptr);
  if (st != napi_ok || !is_typed || type != napi_uint8_array) {
    error = CallError{napi_invalid_arg, "the document must be a Uint8Array of UTF-8 bytes", nullptr};
    return false;
  }
  out = std::string_view(static_cast<const char*>(data), length);
  return true;
}

// The document's UTF-8 text: the argument string's, or for JSON output the
// bytes of the Uint8Array it is.
bool read_document(napi_env env, napi_value arg, Output output, ArgumentText& text, std::string_view& out,
                   CallError& error) {
  if (output == Output::json) return read_bytes(env, arg, out, error);
  if (!read_argument(env, arg, text, error)) return false;
  out = text.view();
  return true;
}

// A call that reads the whole text at once: parse_whole parses it, and read
// turns the root element into the result. The document and its text are
// freed once the result is on the tape (or written as JSON).
template <class ParseWhole, class Read>
napi_value run_whole(napi_env env, napi_callback_info info, const char* xml_error_prefix, Output output,
                     ParseWhole parse_whole, Read read) {
  struct Input {
    ArgumentText* text;
    xml::ParseResult* parsed;
  } input{};
  auto parse = [&input, output, &parse_whole](Converter& js, Environment*, napi_value arg, ArgumentText& text,
                                              xml::ParseResult& out, CallError& error) {
    std::string_view document;
    if (!read_document(js.env(), arg, output, text, document, error)) return false;
    out = parse_whole(js, document);
    input = Input{&text, &out};
    js.on_written(
        [](void* p) {
          auto* in = static_cast<Input*>(p);
          in->parsed->document = xml::Document();
          in->text->release();
        },
        &input);
    return true;
  };
  return run(env, info, xml_error_prefix, output, parse,
             [&read](Converter& js, const xml::Document& doc) { return read(js, doc.root()); });
}

}  // namespace

napi_value run_call(napi_env env, napi_callback_info info, const char* xml_error_prefix, Binding binding, Output output) {
  return run_whole(
      env, info, xml_error_prefix, output, [](Converter&, std::string_view text) { return xml::parse_document(text); },
      binding);
}

napi_value run_call(napi_env env, napi_callback_info info, const char* xml_error_prefix, RowBinding& binding,
                    Output output) {
  // A small document's tree is small: it is read whole, as JSON output is,
  // which spares it the rows' separate tape.
  constexpr std::size_t kRowsFrom = 64 * 1024;
  auto parse_whole = [&binding, output](Converter& js, std::string_view text) {
    return output == Output::objects && text.size() >= kRowsFrom ? xml::parse_document(text, binding.row_reader(js))
                                                                  : xml::parse_document(text);
  };
  auto read = [&binding](Converter& js, const xml::Node& root) { return binding.convert(js, root); };
  return run_whole(env, info, xml_error_prefix, output, parse_whole, read);
}

napi_value run_call(napi_env env, napi_callback_info info, const char* xml_error_prefix, StreamBinding& binding,
                    Output output) {
  // The reader keeps what it read from each child of the root; whatever it
  // found wrong is reported only once the whole text has read well.
  auto parse = [&binding, output](Converter& js, Environment* environment, napi_value arg, ArgumentText& text,
                                  xml::ParseResult& out, CallError& error) {
    // Bytes are in memory already: they are read whole.
    if (binding.reads_in_windows() && output == Output::objects) {
      bool started = false;
      do {
        ArgumentSource source(js.env(), environment);
        napi_status st = napi_ok;
        // Not a string (the error is made below), or the pieces cannot be
        // made: the text is read whole.
        if (!source.start(arg, st, window_bytes())) break;
        started = true;
        out = xml::parse_document(source, binding.child_reader(js), window_bytes());
        if (source.failed()) {
          error = pending_exception(js.env(), source.status());
          if (error.message.empty()) error.message = "Failed to read the argument string";
          return false;
        }
      } while (out.ok && binding.read_again());
      if (started) return true;
    }
    std::string_view document;
    if (!read_document(js.env(), arg, output, text, document, error)) return false;
    do {
      out = xml::parse_document(document, binding.child_reader(js));
    } while (out.ok && binding.read_again());
    return true;
  };
  return run(env, info, xml_error_prefix, output, parse,
             [&binding](Converter& js, const xml::Document&) { return binding.convert(js); });
}

}  // namespace edgar::js
