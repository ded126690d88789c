// parseOwnershipForm: reads the document, then builds its result object.
// The rows of its two tables, nearly all of a large form, are written to
// the tape as each closes, and their nodes released.
#include <optional>
#include <utility>

#include "bindings.h"
#include "ownership/ownership_document.h"

namespace edgar::js {
namespace {

// One table's rows, written while the document is read.
template <class Table>
class TableRows {
 public:
  using Reader = Table (*)(const xml::Node& table);
  // Whether child is the table's element: the first child of the root of
  // its name, as the document's reader finds it.
  bool streams(const xml::Node& child, std::string_view name, Reader read) {
    if (element_ != nullptr || !xml::is_element_named(child, name)) return false;
    element_ = &child;
    lists_.emplace(read(child));
    return true;
  }
  // Whether row was this table's.
  bool read(Converter& js, const xml::Node& parent, const xml::Node& row) {
    if (&parent != element_) return false;
    if (lists_->transactions.holds(row)) {
      js.write_row(rows_[0], lists_->transactions.read(row));
    } else if (lists_->holdings.holds(row)) {
      js.write_row(rows_[1], lists_->holdings.read(row));
    }
    return true;
  }
  // The table as the document's reader read it stands for its rows.
  void stand_in(std::optional<Table>& table) {
    if (!table || element_ == nullptr) return;
    table->transactions.stand_in(&rows_[0]);
    table->holdings.stand_in(&rows_[1]);
  }

 private:
  const xml::Node* element_ = nullptr;
  std::optional<Table> lists_;
  record::WrittenRows rows_[2];
};

}  // namespace

struct OwnershipBinding::Rows final : xml::RowReader {
  explicit Rows(Converter& js) : js(js) {}
  bool streams_rows(const xml::Node& child) override {
    return non_derivative.streams(child, ownership::kNonDerivativeTable, ownership::read_non_derivative_table) ||
           derivative.streams(child, ownership::kDerivativeTable, ownership::read_derivative_table);
  }
  void read_row(const xml::Node& parent, const xml::Node& row) override {
    if (!non_derivative.read(js, parent, row)) derivative.read(js, parent, row);
  }

  Converter& js;
  TableRows<ownership::NonDerivativeTable> non_derivative;
  TableRows<ownership::DerivativeTable> derivative;
};

OwnershipBinding::OwnershipBinding() = default;
OwnershipBinding::~OwnershipBinding() = default;

xml::RowReader& OwnershipBinding::row_reader(Converter& js) {
  rows_ = std::make_unique<Rows>(js);
  return *rows_;
}

xml::Outcome<napi_value> OwnershipBinding::convert(Converter& js, const xml::Node& root) {
  xml::Outcome<ownership::OwnershipDocument> doc = ownership::read_ownership_document(root);
  if (!doc.ok()) return std::move(doc.failure());
  if (rows_ != nullptr) {
    rows_->non_derivative.stand_in(doc.value().non_derivative_table);
    rows_->derivative.stand_in(doc.value().derivative_table);
  }
  return js.build(doc.value());
}

const DecoderSource& ownership_decoder() { return decoder_source<ownership::OwnershipDocument>(); }

}  // namespace edgar::js
