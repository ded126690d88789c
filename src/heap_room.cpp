#include "heap_room.h"

#include <algorithm>

namespace edgar::js {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;
// heap_size_limit also counts the young generation, which holds no lasting
// result: what survives is promoted to the old generation, and that one runs
// out first. Where the old generation's own limit is not told, the young one
// is taken as the largest that V8 of the supported Node.js versions gives by
// default (three semi-spaces of 64 MiB).
constexpr double kYoungUnknown = 192 * kMiB;

bool named(napi_env env, napi_value object, const char* name, napi_value& out) {
  return napi_get_named_property(env, object, name, &out) == napi_ok;
}

bool is(napi_env env, napi_value v, napi_valuetype type) {
  napi_valuetype t = napi_undefined;
  return napi_typeof(env, v, &t) == napi_ok && t == type;
}

// A built-in module of this thread, reached through the process object
// because a native module has no require of its own. Each worker has its own
// process object and heap, and so its own figures.
bool builtin(napi_env env, const char* module, napi_value& out) {
  napi_value global = nullptr, process = nullptr, get_module = nullptr, name = nullptr;
  return napi_get_global(env, &global) == napi_ok && named(env, global, "process", process) &&
         is(env, process, napi_object) && named(env, process, "getBuiltinModule", get_module) &&
         is(env, get_module, napi_function) &&
         napi_create_string_utf8(env, module, NAPI_AUTO_LENGTH, &name) == napi_ok &&
         napi_call_function(env, process, get_module, 1, &name, &out) == napi_ok && is(env, out, napi_object);
}

// v8.getHeapStatistics().
bool heap_statistics(napi_env env, napi_value& out) {
  napi_value v8 = nullptr, get_stats = nullptr;
  return builtin(env, "v8", v8) && named(env, v8, "getHeapStatistics", get_stats) &&
         is(env, get_stats, napi_function) && napi_call_function(env, v8, get_stats, 0, nullptr, &out) == napi_ok &&
         is(env, out, napi_object);
}

bool figure(napi_env env, napi_value stats, const char* name, double& out) {
  napi_value v = nullptr;
  // Byte counts below 2^53: anything else (NaN, an infinity) is no figure.
  return named(env, stats, name, v) && napi_get_value_double(env, v, &out) == napi_ok && out >= 0 && out < 0x1p53;
}

// The old generation's limit in bytes: a worker's resourceLimits tell it
// (Node.js reads them back from the heap it made); the main thread's are
// empty, and its limit is then heap_size_limit less the young generation.
double old_generation_limit(napi_env env, double heap_limit) {
  napi_value threads = nullptr, limits = nullptr;
  double mb = 0;
  if (builtin(env, "worker_threads", threads) && named(env, threads, "resourceLimits", limits) &&
      is(env, limits, napi_object) && figure(env, limits, "maxOldGenerationSizeMb", mb) && mb > 0) {
    return std::min(heap_limit, mb * kMiB);
  }
  return heap_limit > kYoungUnknown ? heap_limit - kYoungUnknown : 0;
}

}  // namespace

std::optional<std::size_t> heap_room(napi_env env) {
  napi_value stats = nullptr;
  double limit = 0, used = 0;
  bool known = heap_statistics(env, stats) && figure(env, stats, "heap_size_limit", limit) &&
               figure(env, stats, "used_heap_size", used);
  if (known) limit = old_generation_limit(env, limit);
  // A failing getter leaves its exception pending: the figures are then
  // unknown, and the call goes on without them.
  bool pending = false;
  if (napi_is_exception_pending(env, &pending) == napi_ok && pending) {
    napi_value ignored = nullptr;
    napi_get_and_clear_last_exception(env, &ignored);
    return std::nullopt;
  }
  if (!known) return std::nullopt;
  // Young objects in use count as used too: a conservative room.
  return used < limit ? static_cast<std::size_t>(limit - used) : 0;
}

}  // namespace edgar::js
