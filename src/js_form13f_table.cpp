// parseForm13FTable: { entries: [holding, ...] }.
#include <utility>

#include "bindings.h"
#include "form13f/info_table.h"

namespace edgar::js {
namespace {

struct TableResult {
  std::vector<form13f::InfoTableEntry> entries;

  static constexpr auto fields() { return std::tuple{record::field("entries", &TableResult::entries)}; }
};

}  // namespace

const DecoderSource& form13f_table_decoder() { return decoder_source<TableResult>(); }

xml::Outcome<napi_value> Form13FTableBinding::convert(Converter& js) {
  return js.build(TableResult{std::move(reader.entries)});
}

}  // namespace edgar::js
