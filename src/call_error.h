// A failure on its way to JavaScript.
#pragma once

#include <node_api.h>

#include <string>

namespace edgar::js {

// A Node-API status and a message, or an exception caught from a host call
// that is to be rethrown unchanged.
struct CallError {
  napi_status status = napi_ok;
  std::string message;
  napi_value exception = nullptr;
};

}  // namespace edgar::js
