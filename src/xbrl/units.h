// The unit elements of an XBRL instance, indexed by id.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "xml/hash.h"
#include "xml/node.h"

namespace edgar::xbrl {

// Unit id (the empty text for a unit without one) to its measure text, kept
// as written: prefixes stay, nothing is trimmed or resolved. A divided unit
// is "numerator/denominator", hence the owned text.
using UnitTable = std::unordered_map<std::string_view, std::string, xml::KeyedHash>;

// The unit's measure: "numerator/denominator" for a divide (either side may
// be empty), otherwise the text of its first measure child, or empty.
std::string unit_measure(const xml::Node& unit);

}  // namespace edgar::xbrl
