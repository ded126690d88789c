// JavaScript objects for the two tables of an ownership document.
#pragma once

#include "converter.h"
#include "ownership/derivative_table.h"
#include "ownership/non_derivative_table.h"

namespace edgar::js {

napi_value to_js(Converter& js, const ownership::NonDerivativeTable& table);
napi_value to_js(Converter& js, const ownership::DerivativeTable& table);

}  // namespace edgar::js
