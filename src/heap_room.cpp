#include "heap_room.h"

namespace edgar::js {
namespace {

bool named(napi_env env, napi_value object, const char* name, napi_value& out) {
  return napi_get_named_property(env, object, name, &out) == napi_ok;
}

bool is(napi_env env, napi_value v, napi_valuetype type) {
  napi_valuetype t = napi_undefined;
  return napi_typeof(env, v, &t) == napi_ok && t == type;
}

// v8.getHeapStatistics() of this thread, reached through the process object
// because a native module has no require of its own. Each worker has its own
// process object and heap, and so its own figures.
bool heap_statistics(napi_env env, napi_value& out) {
  napi_value global = nullptr, process = nullptr, get_module = nullptr, name = nullptr, v8 = nullptr, get_stats = nullptr;
  return napi_get_global(env, &global) == napi_ok && named(env, global, "process", process) &&
         is(env, process, napi_object) && named(env, process, "getBuiltinModule", get_module) &&
         is(env, get_module, napi_function) && napi_create_string_utf8(env, "v8", 2, &name) == napi_ok &&
         napi_call_function(env, process, get_module, 1, &name, &v8) == napi_ok && is(env, v8, napi_object) &&
         named(env, v8, "getHeapStatistics", get_stats) && is(env, get_stats, napi_function) &&
         napi_call_function(env, v8, get_stats, 0, nullptr, &out) == napi_ok && is(env, out, napi_object);
}

bool figure(napi_env env, napi_value stats, const char* name, double& out) {
  napi_value v = nullptr;
  // Byte counts below 2^53: anything else (NaN, an infinity) is no figure.
  return named(env, stats, name, v) && napi_get_value_double(env, v, &out) == napi_ok && out >= 0 && out < 0x1p53;
}

}  // namespace

std::optional<std::size_t> heap_room(napi_env env) {
  napi_value stats = nullptr;
  double limit = 0, used = 0;
  bool known = heap_statistics(env, stats) && figure(env, stats, "heap_size_limit", limit) &&
               figure(env, stats, "used_heap_size", used);
  // A failing getter leaves its exception pending: the figures are then
  // unknown, and the call goes on without them.
  bool pending = false;
  if (napi_is_exception_pending(env, &pending) == napi_ok && pending) {
    napi_value ignored = nullptr;
    napi_get_and_clear_last_exception(env, &ignored);
    return std::nullopt;
  }
  if (!known) return std::nullopt;
  return used < limit ? static_cast<std::size_t>(limit - used) : 0;
}

}  // namespace edgar::js
