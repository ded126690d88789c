// parseXbrlInstance: converts the normalised instance. Contexts and units
// come out as arrays in document order; the subpath module keys them by id.
#include "bindings.h"

namespace edgar::js {

napi_value to_js(Converter& js, const xbrl::DimensionMember& d) {
  napi_value o = js.object();
  set_field(js, o, "kind", std::string_view(d.typed ? "typed" : "explicit"));
  set_field(js, o, "container", std::string_view(d.in_scenario ? "scenario" : "segment"));
  set_field(js, o, "dimension", d.dimension);
  set_field(js, o, "dimensionNamespace", d.dimension_ns);
  set_field(js, o, "member", d.member);
  set_field(js, o, "memberNamespace", d.member_ns);
  return o;
}

napi_value to_js(Converter& js, const xbrl::InstancePeriod& p) {
  napi_value o = js.object();
  set_field(js, o, "instant", p.instant);
  set_field(js, o, "startDate", p.start_date);
  set_field(js, o, "endDate", p.end_date);
  set_field(js, o, "forever", p.forever);
  return o;
}

napi_value to_js(Converter& js, const xbrl::InstanceContext& c) {
  napi_value o = js.object();
  set_field(js, o, "id", c.id);
  napi_value entity = js.object();
  set_field(js, entity, "scheme", c.scheme);
  set_field(js, entity, "identifier", c.identifier);
  js.set(o, "entity", entity);
  set_field(js, o, "period", c.period);
  set_field(js, o, "dimensions", c.dimensions);
  return o;
}

napi_value to_js(Converter& js, const xbrl::InstanceUnit& u) {
  napi_value o = js.object();
  set_field(js, o, "id", u.id);
  set_field(js, o, "measures", u.measures);
  set_field(js, o, "numerator", u.numerator);
  set_field(js, o, "denominator", u.denominator);
  return o;
}

napi_value to_js(Converter& js, const xbrl::InstanceFact& f) {
  napi_value o = js.object();
  set_field(js, o, "concept", f.concept_name);
  set_field(js, o, "prefix", f.prefix);
  set_field(js, o, "namespace", f.ns);
  set_field(js, o, "contextRef", f.context_ref);
  set_field(js, o, "unitRef", f.unit_ref);
  set_field(js, o, "decimals", f.decimals);
  set_field(js, o, "precision", f.precision);
  set_field(js, o, "id", f.id);
  set_field(js, o, "nil", f.nil);
  // Typed as parseXbrl types a fact's text; a nil fact's text is empty. A
  // value that stays text is that same text (both are trimmed), so one
  // string serves both: text blocks are the largest part of an instance.
  xml::TypedValue value = xml::typed_value(f.text);
  napi_value text = js.string(f.text);
  js.set(o, "value", value.kind == xml::TypedValue::Kind::text ? text : js.typed(value));
  js.set(o, "text", text);
  set_field(js, o, "tuple", f.tuple);
  set_field(js, o, "position", f.position);
  return o;
}

napi_value to_js(Converter& js, const xbrl::Tuple& t) {
  napi_value o = js.object();
  set_field(js, o, "concept", t.concept_name);
  set_field(js, o, "prefix", t.prefix);
  set_field(js, o, "namespace", t.ns);
  set_field(js, o, "id", t.id);
  set_field(js, o, "tuple", t.parent);
  set_field(js, o, "position", t.position);
  return o;
}

napi_value to_js(Converter& js, const xbrl::Footnote& f) {
  napi_value o = js.object();
  set_field(js, o, "id", f.id);
  set_field(js, o, "label", f.label);
  set_field(js, o, "role", f.role);
  set_field(js, o, "lang", f.lang);
  set_field(js, o, "text", std::string_view(f.text));
  set_field(js, o, "factIds", f.fact_ids);
  return o;
}

napi_value to_js(Converter& js, const xbrl::DeiSummary& d) {
  napi_value o = js.object();
  set_field(js, o, "entityName", d.entity_name);
  set_field(js, o, "cik", d.cik);
  set_field(js, o, "documentType", d.document_type);
  set_field(js, o, "periodEndDate", d.period_end_date);
  set_field(js, o, "fiscalYearFocus", d.fiscal_year_focus);
  set_field(js, o, "fiscalPeriodFocus", d.fiscal_period_focus);
  return o;
}

xml::Outcome<napi_value> XbrlInstanceBinding::convert(Converter& js) {
  xml::Outcome<xbrl::InstanceRecord> read = reader.finish();
  if (!read.ok()) return std::move(read.failure());
  const xbrl::InstanceRecord& r = read.value();
  napi_value result = js.object();
  set_field(js, result, "schemaRefs", r.schema_refs);
  set_field(js, result, "dei", r.dei);
  set_field(js, result, "contexts", r.contexts);
  set_field(js, result, "units", r.units);
  set_field(js, result, "facts", r.facts);
  set_field(js, result, "tuples", r.tuples);
  set_field(js, result, "footnotes", r.footnotes);
  return result;
}

}  // namespace edgar::js
