// How much of the calling thread's JavaScript heap is still free, as the
// host's own statistics tell it.
#pragma once

#include <node_api.h>

#include <cstddef>
#include <optional>

namespace edgar::js {

// The heap's limit less what it holds now (garbage included), in bytes;
// none when the host does not tell (Node.js before 20.16 and 22.3 has no
// process.getBuiltinModule) or asking it fails.
std::optional<std::size_t> heap_room(napi_env env);

}  // namespace edgar::js
