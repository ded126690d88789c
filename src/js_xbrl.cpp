// parseXbrl: reads the instance into plain records, then builds
// { facts: [...] }. Every fact gets its own context object, even when many
// facts share one context.
#include "bindings.h"
#include "xbrl/instance.h"

namespace edgar::js {

napi_value to_js(Converter& js, const xbrl::ExplicitMember& m) {
  napi_value o = js.object();
  set_field(js, o, "dimension", m.dimension);
  set_field(js, o, "member", m.member);
  return o;
}

napi_value to_js(Converter& js, const xbrl::Period& p) {
  napi_value o = js.object();
  set_field(js, o, "instant", p.instant);
  set_field(js, o, "startDate", p.start_date);
  set_field(js, o, "endDate", p.end_date);
  return o;
}

napi_value to_js(Converter& js, const xbrl::FactContext& c) {
  napi_value o = js.object();
  set_field(js, o, "entity", c.entity);
  set_field(js, o, "segments", c.segments);
  set_field(js, o, "period", c.period);
  return o;
}

napi_value to_js(Converter& js, const xbrl::Fact& f) {
  napi_value o = js.object();
  set_field(js, o, "context", *f.context);
  set_field(js, o, "concept", f.concept_name);
  set_field(js, o, "value", f.value);
  set_field(js, o, "decimals", f.decimals);
  set_field(js, o, "unit", f.unit);
  return o;
}

namespace {

// Every fact carries its own copy of its context, so a small instance whose
// many facts share a context with many members (or a huge identifier) asks
// for a result far larger than itself, enough to exhaust the JavaScript heap,
// which aborts the whole process. Such a result is refused before any of it
// is built.
constexpr std::size_t kMaxResultValues = std::size_t{1} << 25;
constexpr std::size_t kMaxResultTextBytes = std::size_t{1} << 30;

bool result_fits(const std::vector<xbrl::Fact>& facts) {
  std::size_t values = 0, bytes = 0;
  for (const xbrl::Fact& f : facts) {
    const xbrl::FactContext& c = *f.context;
    const xbrl::Period& p = c.period;
    // fact, concept, value, decimals, unit; context, entity, segments, period and its dates
    values += 10 + 3 * c.segments.size();
    bytes += f.concept_name.size() + f.value.text.size() + f.decimals.value_or("").size() + f.unit.value_or("").size() +
             c.entity.size() + p.instant.value_or("").size() + p.start_date.value_or("").size() +
             p.end_date.value_or("").size();
    for (const xbrl::ExplicitMember& m : c.segments) bytes += m.dimension.size() + m.member.size();
    if (values > kMaxResultValues || bytes > kMaxResultTextBytes) return false;
  }
  return true;
}

}  // namespace

xml::Outcome<napi_value> XbrlBinding::convert(Converter& js) {
  xbrl::XbrlInstance instance = reader.finish();
  if (!result_fits(instance.facts)) {
    return xml::ReaderFailure{"the facts of this instance, each with its own copy of its context, are too large for one result"};
  }
  napi_value result = js.object();
  set_field(js, result, "facts", instance.facts);
  return result;
}

}  // namespace edgar::js
