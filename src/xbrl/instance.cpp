#include "xbrl/instance.h"

#include <utility>

#include "record/owned_texts.h"
#include "xml/lookup.h"

namespace edgar::xbrl {
namespace {

// A copy of what a record keeps, in the instance's own storage.
template <class T>
T kept(xml::Arena& texts, T value) {
  record::TextCopier(texts).own(value);
  return value;
}

}  // namespace

void XbrlReader::read(const xml::Node& root, const xml::Node& child) {
  if (!child.is_element()) return;
  if (!root_seen_) {
    dimension_ns_ = dimension_namespace(root);
    root_seen_ = true;
  }
  // What is kept of the child is copied: its text is gone once read returns.
  // One element may be a unit or a context and a fact at once; the last
  // unit or context with an id wins.
  if (child.name() == "unit") {
    define(instance_.units, xml::attribute_value(child, "id").value_or(std::string_view{}), unit_measure(child));
  }
  if (child.name() == "context") {
    if (auto context = read_context(child, dimension_ns_)) {
      define(instance_.contexts, context->first, kept(instance_.texts, std::move(context->second)));
    }
  }
  if (auto fact = read_fact_entry(child)) read_fact(*fact);
}

template <class Table, class Value>
void XbrlReader::define(Table& table, std::string_view id, Value&& value) {
  auto at = table.find(id);
  if (at == table.end()) {
    table.emplace(kept(instance_.texts, id), std::forward<Value>(value));
    return;
  }
  at->second = std::forward<Value>(value);
  redefined_ = redefined_ || handed_;
}

void XbrlReader::read_fact(const FactEntry& entry) {
  if (hands_on_) {
    std::optional<Fact> fact = join_fact(entry, instance_.contexts, instance_.units);
    // A context or unit not yet known may still come.
    if (fact && (!entry.unit_ref || fact->unit) && take(*fact)) {
      handed_ = true;
      return;
    }
    hands_on_ = false;
  }
  entries_.push_back(kept(instance_.texts, entry));
}

XbrlInstance XbrlReader::finish() {
  instance_.facts = join_facts(entries_, instance_.contexts, instance_.units);
  entries_ = {};
  return std::move(instance_);
}

XbrlInstance read_xbrl_instance(const xml::Node& root) {
  XbrlCollector reader;
  for (const xml::Node& c : xml::children(root)) reader.read(root, c);
  return reader.finish();
}

}  // namespace edgar::xbrl
