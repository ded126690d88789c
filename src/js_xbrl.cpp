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

xml::Outcome<napi_value> bind_xbrl(Converter& js, const xml::Node& root) {
  xbrl::XbrlInstance instance = xbrl::parse_xbrl_instance(root);
  napi_value result = js.object();
  set_field(js, result, "facts", instance.facts);
  return result;
}

}  // namespace edgar::js
