#include "xbrl/units.h"

#include "xml/lookup.h"

namespace edgar::xbrl {
namespace {

// Text of the first measure child of the first `side` child of a divide.
std::string_view divide_side(const xml::Node& divide, std::string_view side) {
  const xml::Node* part = xml::child_element(divide, side);
  if (part == nullptr) return {};
  const xml::Node* measure = xml::child_element(*part, "measure");
  if (measure == nullptr) return {};
  return xml::element_text(*measure).value_or(std::string_view{});
}

}  // namespace

std::string unit_measure(const xml::Node& unit) {
  if (const xml::Node* divide = xml::child_element(unit, "divide")) {
    std::string_view numerator = divide_side(*divide, "unitNumerator");
    std::string_view denominator = divide_side(*divide, "unitDenominator");
    std::string out;
    out.reserve(numerator.size() + 1 + denominator.size());
    out.append(numerator).append(1, '/').append(denominator);
    return out;
  }
  // A product of several measures is reported by its first measure alone.
  const xml::Node* measure = xml::child_element(unit, "measure");
  if (measure == nullptr) return {};
  return std::string(xml::element_text(*measure).value_or(std::string_view{}));
}

}  // namespace edgar::xbrl
