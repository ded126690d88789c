#include "xbrl/instance.h"

namespace edgar::xbrl {

void XbrlReader::read(const xml::Node& root, const xml::Node& child) {
  if (!child.is_element()) return;
  if (!root_seen_) {
    dimension_ns_ = dimension_namespace(root);
    root_seen_ = true;
  }
  // One element may be a unit or a context and a fact at once.
  if (child.name() == "unit") add_unit(instance_.units, child);
  if (child.name() == "context") add_context(instance_.contexts, child, dimension_ns_);
  if (auto fact = read_fact_entry(child)) entries_.push_back(*fact);
}

XbrlInstance XbrlReader::finish() {
  instance_.facts = join_facts(entries_, instance_.contexts, instance_.units);
  entries_ = {};
  return std::move(instance_);
}

XbrlInstance read_xbrl_instance(const xml::Node& root) {
  XbrlReader reader;
  for (const xml::Node& c : xml::children(root)) reader.read(root, c);
  return reader.finish();
}

}  // namespace edgar::xbrl
