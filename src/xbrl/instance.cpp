#include "xbrl/instance.h"

namespace edgar::xbrl {

XbrlInstance read_xbrl_instance(const xml::Node& root) {
  XbrlInstance out;
  std::string_view dimension_ns = dimension_namespace(root);
  out.units = read_units(root);
  out.contexts = read_contexts(root, dimension_ns);
  out.facts = read_facts(root, out.contexts, out.units);
  return out;
}

}  // namespace edgar::xbrl
