// The context elements of an XBRL instance: entity, explicit dimension
// members and period, indexed by id so that every fact finds its context
// with one lookup wherever the context stands in the document.
#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "record/field.h"
#include "xml/hash.h"
#include "xml/node.h"

namespace edgar::xbrl {

// Texts are views into the document, valid for the call.
struct ExplicitMember {
  std::string_view dimension;  // local part of the dimension QName
  std::string_view member;     // local part of the member QName

  static constexpr auto fields() {
    using R = ExplicitMember;
    return std::tuple{
        record::field("dimension", &R::dimension),
        record::field("member", &R::member)
    };
  }
};

// Dates as written: untrimmed, unparsed, any combination.
struct Period {
  std::optional<std::string_view> instant;
  std::optional<std::string_view> start_date;
  std::optional<std::string_view> end_date;

  static constexpr auto fields() {
    using R = Period;
    return std::tuple{
        record::field("instant", &R::instant),
        record::field("startDate", &R::start_date),
        record::field("endDate", &R::end_date)
    };
  }
};

struct FactContext {
  std::string_view entity;  // identifier text, empty when missing
  std::vector<ExplicitMember> segments;
  Period period;

  static constexpr auto fields() {
    using R = FactContext;
    return std::tuple{
        record::field("entity", &R::entity),
        record::field("segments", &R::segments),
        record::field("period", &R::period)
    };
  }
};

// Context id, compared byte for byte, to its context.
using ContextTable = std::unordered_map<std::string_view, FactContext, xml::KeyedHash>;

// The URI that the root element itself binds to the prefix xbrldi; empty
// when the root declares no such prefix. Declarations further down are not
// consulted.
std::string_view dimension_namespace(const xml::Node& root);

// The characters between the first colon and the next colon (or the end);
// empty when there is no colon. "p:Name" gives "Name", "a:b:c" gives "b".
std::string_view name_after_prefix(std::string_view text);

// A context with its id, or nothing when it lacks an id, an entity or a
// period (no fact can use it then).
std::optional<std::pair<std::string_view, FactContext>> read_context(const xml::Node& context,
                                                                     std::string_view dimension_ns);

}  // namespace edgar::xbrl
