// Module entry: creates the four exported functions, in a fixed order, the
// functions of the subpath exports and the command line's JSON entries, on
// the exports object of every JavaScript environment that loads the module.
#include <napi.h>

#include <span>
#include <string>

#include "bindings.h"
#include "environment.h"

namespace edgar::js {
namespace {

// Each function makes its result as objects, or as their JSON text from
// the document's UTF-8 bytes for the command line.
template <Output kOutput>
napi_value parse_form13f(napi_env env, napi_callback_info info) {
  return run_call(env, info, "", bind_form13f, kOutput);
}

template <Output kOutput>
napi_value parse_form13f_table(napi_env env, napi_callback_info info) {
  Form13FTableBinding binding;
  return run_call(env, info, "Failed to parse Form 13F table: ", binding, kOutput);
}

template <Output kOutput>
napi_value parse_ownership_form(napi_env env, napi_callback_info info) {
  OwnershipBinding binding;
  return run_call(env, info, "", binding, kOutput);
}

template <Output kOutput>
napi_value parse_xbrl(napi_env env, napi_callback_info info) {
  XbrlBinding binding;
  return run_call(env, info, "", binding, kOutput);
}

napi_value parse_xbrl_instance(napi_env env, napi_callback_info info) {
  XbrlInstanceBinding binding;
  return run_call(env, info, "", binding, Output::objects);
}

struct ExportEntry {
  const char* js_name;
  const char* native_name;
  napi_callback callback;
  // The decoders of its result and of a list it builds while reading, if
  // any.
  const DecoderSource& (*decoders[2])();
};

// The export table, in registration order. It is constant, so the module
// keeps no mutable state at all.
constexpr ExportEntry kExports[] = {
    {"parseForm13F", "parse_form13f", parse_form13f<Output::objects>, {form13f_decoder}},
    {"parseForm13FTable", "parse_form13f_table", parse_form13f_table<Output::objects>, {form13f_table_decoder}},
    {"parseOwnershipForm", "parse_ownership_form", parse_ownership_form<Output::objects>, {ownership_decoder}},
    {"parseXbrl", "parse_xbrl", parse_xbrl<Output::objects>, {xbrl_decoder}},
};

// Functions defined on the addon's exports but not enumerable, so that the
// main entry still lists exactly the four functions above: those of the
// subpath exports, which re-export them, and the command line's.
constexpr ExportEntry kHiddenExports[] = {
    {"parseXbrlInstance", "parse_xbrl_instance", parse_xbrl_instance, {xbrl_instance_decoder, xbrl_fact_list_decoder}},
    {"jsonForm13F", "form13f_json", parse_form13f<Output::json>, {}},
    {"jsonForm13FTable", "form13f_table_json", parse_form13f_table<Output::json>, {}},
    {"jsonOwnershipForm", "ownership_form_json", parse_ownership_form<Output::json>, {}},
    {"jsonXbrl", "xbrl_json", parse_xbrl<Output::json>, {}},
};

}  // namespace

Napi::Object init(Napi::Env env, Napi::Object exports) {
  // The decoders are compiled now, while the stack is shallow, so that the
  // first call of each function finds its decoder ready; one that fails to
  // compile here is compiled by its first call.
  Environment* environment = Environment::of(env);
  for (std::span<const ExportEntry> table : {std::span<const ExportEntry>(kExports), std::span<const ExportEntry>(kHiddenExports)}) {
    for (const ExportEntry& e : table) {
      for (auto source : e.decoders) {
        Decoder decoder;
        CallError ignored;  // its exception, if any, is taken and dropped
        if (environment != nullptr && source != nullptr) get_decoder(env, environment, source(), decoder, ignored);
      }
    }
  }
  for (const ExportEntry& e : kExports) {
    napi_value fn = nullptr;
    napi_status st = napi_create_function(env, e.js_name, NAPI_AUTO_LENGTH, e.callback, nullptr, &fn);
    if (st != napi_ok) {
      throw_error(env, CallError{st, std::string("Failed to register function `") + e.native_name + "`", nullptr});
      continue;
    }
    st = napi_set_named_property(env, exports, e.js_name, fn);
    if (st != napi_ok) {
      throw_error(env, CallError{st, std::string("Failed to register export `") + e.js_name + "`", nullptr});
    }
  }
  for (const ExportEntry& e : kHiddenExports) {
    napi_property_descriptor d{};
    d.utf8name = e.js_name;
    d.method = e.callback;
    d.attributes = static_cast<napi_property_attributes>(napi_writable | napi_configurable);
    napi_status st = napi_define_properties(env, exports, 1, &d);
    if (st != napi_ok) {
      throw_error(env, CallError{st, std::string("Failed to register function `") + e.native_name + "`", nullptr});
    }
  }
  return exports;
}

}  // namespace edgar::js

// The registration macro pastes the function name into an identifier, so it
// needs an unqualified name.
static Napi::Object init_module(Napi::Env env, Napi::Object exports) { return edgar::js::init(env, exports); }

NODE_API_MODULE(edgar_xml, init_module)
