// The two tables of an ownership document share one shape: transactions
// and holdings, each read row by row as the result is written.
#pragma once

#include <tuple>

#include "record/element_list.h"
#include "record/field.h"

namespace edgar::ownership {

template <class Transaction, class Holding>
struct EntryTable {
  record::ElementList<Transaction> transactions;
  record::ElementList<Holding> holdings;

  static constexpr auto fields() {
    using R = EntryTable;
    return std::tuple{
        record::field("transactions", &R::transactions),
        record::field("holdings", &R::holdings)
    };
  }
};

}  // namespace edgar::ownership
