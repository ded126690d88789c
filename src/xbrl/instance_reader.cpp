/*
 * Sorts each child of the root by namespace, name and contextRef into facts, contexts, units,
 * schema references, footnotes or tuples of one record. Records are first built as views into the
 * child and then go through keep, which copies their texts before read returns; facts pass through
 * take, which a subclass may override. Contexts and their members share one namespace scope,
 * opened at the root, to resolve the prefixes in dimension names. finish must come after the last
 * child, because the dei summary needs every context. A footnote failure stops all further reading
 * and becomes the result of finish.
 */
#include "xbrl/instance_reader.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "record/owned_texts.h"
#include "xbrl/footnote_links.h"
#include "xml/hash.h"
#include "xml/lookup.h"
#include "xml/text.h"

namespace edgar::xbrl {
namespace {

std::string_view trimmed_text(const xml::Node& element) {
  return xml::trim_text(xml::element_text(element).value_or(std::string_view{}));
}

const xml::Node* first_child(const xml::Node& parent, std::string_view ns, std::string_view name) {
  for (const xml::Node& c : xml::children(parent)) {
    if (is(c, ns, name)) return &c;
  }
  return nullptr;
}

// No such element gives nullopt, an element without text gives an empty view, so the record tells
// a missing date from a blank one.
std::optional<std::string_view> period_text(const xml::Node& period, std::string_view name) {
  const xml::Node* e = first_child(period, kInstanceNs, name);
  if (e == nullptr) return std::nullopt;
  return trimmed_text(*e);
}

std::vector<std::string_view> measures(const xml::Node& parent) {
  std::vector<std::string_view> out;
  for (const xml::Node& m : xml::children(parent)) {
    if (is(m, kInstanceNs, "measure")) out.push_back(trimmed_text(m));
  }
  return out;
}

// A missing side gives an empty list, so for a divide read_unit sets both numerator and
// denominator whatever the document holds.
std::vector<std::string_view> divide_side(const xml::Node& divide, std::string_view side) {
  const xml::Node* e = first_child(divide, kInstanceNs, side);
  return e == nullptr ? std::vector<std::string_view>{} : measures(*e);
}

// The dimension members among a segment's or a scenario's children; other
// content there is not dimensional and is left out.
void read_members(const xml::Node& container, bool in_scenario, NamespaceScope& scope,
                  std::vector<DimensionMember>& out) {
  // The container and each member are entered because either may declare the prefixes used in the
  // names. Every enter needs its leave: both skips in the loop stand before scope.enter(m), so a
  // skipped member leaves the scope balanced.
  scope.enter(container);
  for (const xml::Node& m : xml::children(container)) {
    bool explicit_member = is(m, kDimensionsNs, "explicitMember");
    if (!explicit_member && !is(m, kDimensionsNs, "typedMember")) continue;
    xml::Text dimension = attribute(m, {}, "dimension");
    if (!dimension) continue;  // a member that names no dimension qualifies nothing
    scope.enter(m);
    DimensionMember d;
    d.kind = explicit_member ? "explicit" : "typed";
    d.container = in_scenario ? "scenario" : "segment";
    d.dimension = xml::trim_text(*dimension);
    d.dimension_ns = scope.resolve(d.dimension);
    if (explicit_member) {
      d.member = trimmed_text(m);
      d.member_ns = scope.resolve(d.member);
    } else {
      // A typed member's value is its first child element; text nodes before it, such as white
      // space, are passed over.
      const xml::Node* value = nullptr;
      for (const xml::Node& c : xml::children(m)) {
        if (c.is_element()) {
          value = &c;
          break;
        }
      }
      d.member = trimmed_text(value == nullptr ? m : *value);
    }
    scope.leave();
    out.push_back(d);
  }
  scope.leave();
}

// A fact's attributes in one pass; the first of each name counts.
InstanceFact read_item(const xml::Node& e, std::string_view context_ref) {
  InstanceFact f;
  f.concept_name = e.name();
  f.prefix = e.prefix();
  f.ns = e.ns();
  f.context_ref = context_ref;
  bool nil_seen = false;
  for (const xml::Attribute& a : e.attributes()) {
    std::string_view name = a.local_name();
    // Attributes in a namespace end here, so a prefixed id or unitRef is never taken for the
    // fact's own. nil_seen is set whatever the value, so after a first nil of "false" a second one
    // of "true" changes nothing.
    if (!a.ns().empty()) {
      if (!nil_seen && name == "nil" && a.ns() == kSchemaInstanceNs) {
        nil_seen = true;
        std::string_view v = xml::trim_text(a.value());
        f.nil = v == "true" || v == "1";
      }
      continue;
    }
    if (name == "id") {
      if (!f.id) f.id = a.value();
      continue;
    }
    std::optional<std::string_view>* into = name == "unitRef"     ? &f.unit_ref
                                            : name == "decimals"  ? &f.decimals
                                            : name == "precision" ? &f.precision
                                                                  : nullptr;
    if (into != nullptr && !*into) *into = a.value();
  }
  f.text = trimmed_text(e);
  // A nil or empty fact has the empty text, so its value is "".
  f.value = xml::typed_value(f.text);
  return f;
}

Tuple tuple_of(const xml::Node& e) {
  return Tuple{e.name(), e.prefix(), e.ns(), attribute(e, {}, "id"), std::nullopt, std::nullopt};
}

// The contexts by id, the last of each id counting. A document has few dei
// facts, so the first lookups scan the contexts from the last; after
// kScans of them the ids go into a table of at least twice as many places,
// probed in turn from the keyed hash of the id.
class ContextIndex {
 public:
  explicit ContextIndex(const std::vector<InstanceContext>& contexts) : contexts_(contexts) {}
  // Lookups 1 to 16 scan and the 17th builds the table. The result points into the vector and the
  // table holds positions in it, so the vector must not change while the index is in use.
  const InstanceContext* find(std::string_view id) {
    if (places_.empty() && ++scans_ <= kScans) {
      for (std::size_t i = contexts_.size(); i > 0; --i) {
        if (contexts_[i - 1].id == id) return &contexts_[i - 1];
      }
      return nullptr;
    }
    if (places_.empty()) index();
    std::uint32_t i = places_[place(id)];
    return i == kNone ? nullptr : &contexts_[i];
  }

 private:
  static constexpr std::size_t kScans = 16;
  static constexpr std::uint32_t kNone = 0xffffffff;
  void index() {
    // The size stays a power of two so that place can wrap with a mask. For 20 contexts it goes
    // 16, 32, 64 and stops, as 64 is not below 40. At most half the places are filled, so a probe
    // for an unknown id meets an empty one and ends.
    std::size_t size = 16;
    while (size < contexts_.size() * 2) size *= 2;
    places_.assign(size, kNone);
    // For a repeated id, place returns the place already taken and the later position overwrites
    // the earlier, which gives the same answer as the backward scan.
    for (std::size_t i = 0; i < contexts_.size(); ++i) places_[place(contexts_[i].id)] = static_cast<std::uint32_t>(i);
  }
  // The place that holds the id, or the empty one where it would go.
  std::size_t place(std::string_view id) const {
    std::size_t mask = places_.size() - 1;
    for (std::size_t at = xml::KeyedHash{}(id) & mask;; at = (at + 1) & mask) {
      std::uint32_t i = places_[at];
      if (i == kNone || contexts_[i].id == id) return at;
    }
  }

  const std::vector<InstanceContext>& contexts_;
  std::vector<std::uint32_t> places_;
  std::size_t scans_ = 0;
};

// Which summary field a dei concept fills, or null.
std::optional<std::string_view> DeiSummary::*dei_field(std::string_view concept_name) {
  if (concept_name == "EntityRegistrantName") return &DeiSummary::entity_name;
  if (concept_name == "EntityCentralIndexKey") return &DeiSummary::cik;
  if (concept_name == "DocumentType") return &DeiSummary::document_type;
  if (concept_name == "DocumentPeriodEndDate") return &DeiSummary::period_end_date;
  if (concept_name == "DocumentFiscalYearFocus") return &DeiSummary::fiscal_year_focus;
  if (concept_name == "DocumentFiscalPeriodFocus") return &DeiSummary::fiscal_period_focus;
  return nullptr;
}

}  // namespace

void InstanceReader::read(const xml::Node& root, const xml::Node& child) {
  // The root's scope is entered once and never left, so prefixes declared there stay known for
  // every child that follows.
  if (!root_seen_) {
    scope_.enter(root);
    root_seen_ = true;
  }
  if (!child.is_element() || failure_) return;
  // A contextRef makes a fact only outside the instance and linkbase namespaces. Elements of other
  // namespaces without one fall through to the last branch as tuples, and what remains of those
  // two namespaces is ignored.
  if (xml::Text ref = attribute(child, {}, "contextRef"); ref && child.ns() != kInstanceNs && child.ns() != kLinkbaseNs) {
    read_fact(read_item(child, *ref));
  } else if (is(child, kInstanceNs, "context")) {
    read_context(child);
  } else if (is(child, kInstanceNs, "unit")) {
    read_unit(child);
  } else if (is(child, kLinkbaseNs, "schemaRef")) {
    if (xml::Text href = attribute(child, kXlinkNs, "href")) keep(record_.schema_refs.emplace_back(xml::trim_text(*href)));
  } else if (is(child, kLinkbaseNs, "footnoteLink")) {
    // The footnotes' texts joined from XHTML pieces live until they are
    // copied with the rest.
    std::size_t first = record_.footnotes.size();
    // A deque keeps its strings in place as it grows, so footnotes read earlier can go on viewing
    // them. It ends with this branch, which is why the copying cannot be put off to finish.
    std::deque<std::string> joined;
    failure_ = read_footnote_link(child, record_.footnotes, joined);
    for (std::size_t i = first; i < record_.footnotes.size(); ++i) keep(record_.footnotes[i]);
  } else if (child.ns() != kInstanceNs && child.ns() != kLinkbaseNs) {
    read_tuple(child);
  }
}

bool InstanceReader::keeps_every_node(const xml::Node& child) const { return is(child, kLinkbaseNs, "footnoteLink"); }

template <class T>
void InstanceReader::keep(T& r) {
  record::TextCopier(record_.texts).own(r);
}

// The fact is stored first and keep then works on the stored one, so the caller's fact still views
// the document.
void InstanceReader::take(const InstanceFact& fact) { keep(record_.facts.emplace_back(fact)); }

void InstanceReader::read_fact(const InstanceFact& fact) {
  constexpr std::string_view kDeiPrefix = "http://xbrl.sec.gov/dei/";
  // Only the start of the namespace is compared, since its end differs between releases of the
  // taxonomy. A candidate's texts are copied here because they are needed in finish, even when an
  // override of take keeps nothing.
  if (fact.ns.substr(0, kDeiPrefix.size()) == kDeiPrefix) {
    if (auto field = dei_field(fact.concept_name)) {
      DeiCandidate& c = dei_.emplace_back(DeiCandidate{field, fact.context_ref, fact.text});
      keep(c.context_ref);
      keep(c.text);
    }
  }
  take(fact);
}

void InstanceReader::read_context(const xml::Node& context) {
  // Facts name their context by id, so one without an id is unreachable.
  xml::Text id = attribute(context, {}, "id");
  if (!id) return;
  InstanceContext c;
  c.id = *id;
  scope_.enter(context);
  // The first entity and its first identifier count, but every segment in that entity is read.
  // Reading it before the scenarios gives the dimensions their order.
  if (const xml::Node* entity = first_child(context, kInstanceNs, "entity")) {
    if (const xml::Node* identifier = first_child(*entity, kInstanceNs, "identifier")) {
      c.entity.scheme = attribute(*identifier, {}, "scheme").value_or(std::string_view{});
      c.entity.identifier = trimmed_text(*identifier);
    }
    scope_.enter(*entity);
    for (const xml::Node& s : xml::children(*entity)) {
      if (is(s, kInstanceNs, "segment")) read_members(s, false, scope_, c.dimensions);
    }
    scope_.leave();
  }
  if (const xml::Node* period = first_child(context, kInstanceNs, "period")) {
    c.period.instant = period_text(*period, "instant");
    c.period.start_date = period_text(*period, "startDate");
    c.period.end_date = period_text(*period, "endDate");
    // Otherwise forever stays unset; it is never false.
    if (first_child(*period, kInstanceNs, "forever") != nullptr) c.period.forever = true;
  }
  for (const xml::Node& s : xml::children(context)) {
    if (is(s, kInstanceNs, "scenario")) read_members(s, true, scope_, c.dimensions);
  }
  scope_.leave();
  keep(record_.contexts.emplace_back(std::move(c)));
}

void InstanceReader::read_unit(const xml::Node& unit) {
  xml::Text id = attribute(unit, {}, "id");
  if (!id) return;
  InstanceUnit u;
  u.id = *id;
  // A divide takes precedence: measures standing directly in the same unit are then not read.
  if (const xml::Node* divide = first_child(unit, kInstanceNs, "divide")) {
    u.numerator = divide_side(*divide, "unitNumerator");
    u.denominator = divide_side(*divide, "unitDenominator");
  } else {
    u.measures = measures(unit);
  }
  keep(record_.units.emplace_back(std::move(u)));
}

// A tuple and everything in it, without recursion: tuples nest as deep as
// the document does.
void InstanceReader::read_tuple(const xml::Node& tuple) {
  struct Open {
    const xml::Node* next;  // the next child to look at
    std::int32_t index;  // the tuple's number
    std::int32_t position;
  };
  std::vector<Open> open;
  auto start = [&](const xml::Node& e, Tuple t) {
    // The size before the append is the number the new tuple gets, so this line must come before
    // emplace_back.
    open.push_back(Open{e.first_child(), static_cast<std::int32_t>(record_.tuples.size()), 0});
    keep(record_.tuples.emplace_back(t));
  };
  start(tuple, tuple_of(tuple));
  while (!open.empty()) {
    Open& top = open.back();
    const xml::Node* e = top.next;
    if (e == nullptr) {
      open.pop_back();
      continue;
    }
    // Moving on before the child is handled matters, because start may grow open and leave top
    // dangling. For the same reason index and position are copied out below.
    top.next = e->next_sibling();
    if (!e->is_element()) continue;
    // Only elements advance the position: for text, a fact, text and a nested tuple, the fact gets
    // 0 and the tuple 1.
    std::int32_t index = top.index, position = top.position++;
    if (xml::Text ref = attribute(*e, {}, "contextRef")) {
      InstanceFact f = read_item(*e, *ref);
      f.tuple = index;
      f.position = position;
      read_fact(f);
    } else {
      Tuple t = tuple_of(*e);
      t.parent = index;
      t.position = position;
      start(*e, t);
    }
  }
}

// The summary takes each dei fact's first occurrence in a context without
// dimensions (the document's own context), or else its first occurrence.
DeiSummary InstanceReader::summarise_dei() const {
  // If DocumentType comes first in a context with dimensions and later in one without, the first
  // text goes to fallback and the second to dei, which wins. A contextRef that names no context
  // counts as not plain.
  DeiSummary dei, fallback;
  if (dei_.empty()) return dei;
  ContextIndex contexts(record_.contexts);
  for (const DeiCandidate& f : dei_) {
    // A field already filled from a plain context is final, so the context lookup can be spared.
    if (dei.*f.field) continue;
    const InstanceContext* c = contexts.find(f.context_ref);
    bool plain = c != nullptr && c->dimensions.empty();
    DeiSummary& into = plain ? dei : fallback;
    if (!(into.*f.field)) into.*f.field = f.text;
  }
  for (auto field : {&DeiSummary::entity_name, &DeiSummary::cik, &DeiSummary::document_type,
                     &DeiSummary::period_end_date, &DeiSummary::fiscal_year_focus, &DeiSummary::fiscal_period_focus}) {
    if (!(dei.*field)) dei.*field = fallback.*field;
  }
  return dei;
}

xml::Outcome<InstanceRecord> InstanceReader::finish() {
  if (failure_) return std::move(*failure_);
  record_.dei = summarise_dei();
  dei_ = {};
  return std::move(record_);
}

}  // namespace edgar::xbrl
