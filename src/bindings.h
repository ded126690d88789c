// One binding per exported function: it runs the filing reader on the root
// element and converts its record; and the decoder of each result.
#pragma once

#include <memory>

#include "call_frame.h"
#include "form13f/info_table.h"
#include "xbrl/instance.h"
#include "xbrl/instance_reader.h"

namespace edgar::js {

xml::Outcome<napi_value> bind_form13f(Converter& js, const xml::Node& root);

// Forms 3, 4 and 5: the rows of their tables are converted as they close.
struct OwnershipBinding final : RowBinding {
  OwnershipBinding();
  ~OwnershipBinding();
  xml::RowReader& row_reader(Converter& js) override;
  xml::Outcome<napi_value> convert(Converter& js, const xml::Node& root) override;

 private:
  struct Rows;
  std::unique_ptr<Rows> rows_;
};

// The information table and XBRL instances are read one child of the root
// at a time; each holding is converted as soon as it is read.
struct Form13FTableBinding final : StreamBinding, form13f::InfoTableReader {
  xml::RootChildReader& child_reader(Converter& to) override {
    converter_ = &to;
    return *this;
  }
  // Each holding is made into JavaScript values as it is read.
  bool reads_in_windows() const override { return true; }
  xml::Outcome<napi_value> convert(Converter& js) override;

 private:
  void take(form13f::InfoTableEntry&& entry) override;
  Converter* converter_ = nullptr;
};

// Each fact is made into JavaScript values as it is read while its context
// and unit are known already; the others once all are read.
struct XbrlBinding final : StreamBinding {
  XbrlBinding();
  ~XbrlBinding();
  xml::RootChildReader& child_reader(Converter& js) override;
  // The reader copies the texts it keeps.
  bool reads_in_windows() const override { return true; }
  bool read_again() override;
  xml::Outcome<napi_value> convert(Converter& js) override;

 private:
  class FactWriter;
  std::unique_ptr<FactWriter> reader_;
  Converter* converter_ = nullptr;
};

// The whole instance, normalised (edgar-xml/xbrl); each fact is made into
// JavaScript values as it is read, the other records once all are read.
struct XbrlInstanceBinding final : StreamBinding, xbrl::InstanceReader {
  xml::RootChildReader& child_reader(Converter& to) override {
    converter_ = &to;
    return *this;
  }
  bool reads_in_windows() const override { return true; }
  xml::Outcome<napi_value> convert(Converter& js) override;

 private:
  void take(const xbrl::InstanceFact& fact) override;
  Converter* converter_ = nullptr;
};

const DecoderSource& form13f_decoder();
const DecoderSource& form13f_table_decoder();
const DecoderSource& ownership_decoder();
const DecoderSource& xbrl_decoder();
const DecoderSource& xbrl_instance_decoder();
const DecoderSource& xbrl_fact_list_decoder();

}  // namespace edgar::js
