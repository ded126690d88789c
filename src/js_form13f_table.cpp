// parseForm13FTable: { entries: [holding, ...] }.
#include "bindings.h"
#include "form13f/info_table.h"

namespace edgar::js {

napi_value to_js(Converter& js, const form13f::SharesOrPrintAmount& r) {
  napi_value o = js.object();
  set_field(js, o, "amount", r.amount);
  set_field(js, o, "sharesOrPrintType", r.shares_or_print_type);
  return o;
}

napi_value to_js(Converter& js, const form13f::VotingAuthority& r) {
  napi_value o = js.object();
  set_field(js, o, "sole", r.sole);
  set_field(js, o, "shared", r.shared);
  set_field(js, o, "none", r.none);
  return o;
}

napi_value to_js(Converter& js, const form13f::InfoTableEntry& r) {
  napi_value o = js.object();
  set_field(js, o, "nameOfIssuer", r.name_of_issuer);
  set_field(js, o, "titleOfClass", r.title_of_class);
  set_field(js, o, "cusip", r.cusip);
  set_field(js, o, "figi", r.figi);
  set_field(js, o, "value", r.value);
  set_field(js, o, "sharesOrPrintAmount", r.shares_or_print_amount);
  set_field(js, o, "putCall", r.put_call);
  set_field(js, o, "investmentDiscretion", r.investment_discretion);
  set_field(js, o, "otherManager", r.other_manager);
  set_field(js, o, "votingAuthority", r.voting_authority);
  return o;
}

xml::Outcome<napi_value> Form13FTableBinding::convert(Converter& js) {
  napi_value result = js.object();
  set_field(js, result, "entries", reader.entries);
  return result;
}

}  // namespace edgar::js
