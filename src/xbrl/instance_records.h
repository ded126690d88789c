// The records of a whole XBRL instance, normalised: each context and unit
// once, facts that name them by id. Texts are copies that the record owns,
// but those of a fact while it is handed over as it is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "record/field.h"
#include "xml/document.h"
#include "xml/text.h"

namespace edgar::xbrl {

// A dimension qualifier from an entity's segment or a context's scenario.
// Names are QNames as written (trimmed), with the URIs their prefixes have
// where they are written.
struct DimensionMember {
  std::string_view kind;       // "explicit" or "typed"
  std::string_view container;  // "segment" or "scenario"
  std::string_view dimension;
  std::string_view dimension_ns;
  // Explicit: the member's QName. Typed: the text of the member's value
  // element (or of typedMember itself when it holds no element), trimmed.
  std::string_view member;
  std::optional<std::string_view> member_ns;  // explicit members only

  static constexpr auto fields() {
    using R = DimensionMember;
    return std::tuple{
        record::field("kind", &R::kind),
        record::field("container", &R::container),
        record::field("dimension", &R::dimension),
        record::field("dimensionNamespace", &R::dimension_ns),
        record::field("member", &R::member),
        record::field("memberNamespace", &R::member_ns)
    };
  }
};

// Dates as written, trimmed; any combination is kept as found.
struct InstancePeriod {
  std::optional<std::string_view> instant;
  std::optional<std::string_view> start_date;
  std::optional<std::string_view> end_date;
  std::optional<bool> forever;

  static constexpr auto fields() {
    using R = InstancePeriod;
    return std::tuple{
        record::field("instant", &R::instant),
        record::field("startDate", &R::start_date),
        record::field("endDate", &R::end_date),
        record::field("forever", &R::forever)
    };
  }
};

struct Entity {
  std::string_view scheme;      // the identifier's scheme, empty when missing
  std::string_view identifier;  // trimmed, empty when missing

  static constexpr auto fields() {
    return std::tuple{record::field("scheme", &Entity::scheme), record::field("identifier", &Entity::identifier)};
  }
};

struct InstanceContext {
  record::RecurringText id;
  Entity entity;
  InstancePeriod period;
  std::vector<DimensionMember> dimensions;  // segment first, then scenario

  static constexpr auto fields() {
    using R = InstanceContext;
    return std::tuple{
        record::field("id", &R::id),
        record::field("entity", &R::entity),
        record::field("period", &R::period),
        record::field("dimensions", &R::dimensions)
    };
  }
};

// Measures as written, trimmed. A divide has a numerator and a denominator
// and no measures; any other unit has its measures only.
struct InstanceUnit {
  std::string_view id;
  std::optional<std::vector<std::string_view>> measures;
  std::optional<std::vector<std::string_view>> numerator;
  std::optional<std::vector<std::string_view>> denominator;

  static constexpr auto fields() {
    using R = InstanceUnit;
    return std::tuple{
        record::field("id", &R::id),
        record::field("measures", &R::measures),
        record::field("numerator", &R::numerator),
        record::field("denominator", &R::denominator)
    };
  }
};

// An element that holds facts instead of a value. Tuples are numbered in
// document order; a nested tuple names the one around it. The numbers fit
// 32 bits: the reader takes texts below 4 GiB, and a tuple takes 4 bytes.
struct Tuple {
  std::string_view concept_name;
  std::string_view prefix;
  std::string_view ns;
  std::optional<std::string_view> id;
  std::optional<std::int32_t> parent;    // index of the enclosing tuple
  std::optional<std::int32_t> position;  // among the parent's child elements

  static constexpr auto fields() {
    using R = Tuple;
    return std::tuple{
        record::field("concept", &R::concept_name),
        record::field("prefix", &R::prefix),
        record::field("namespace", &R::ns),
        record::field("id", &R::id),
        record::field("tuple", &R::parent),
        record::field("position", &R::position)
    };
  }
};

struct InstanceFact {
  std::string_view concept_name;
  std::string_view prefix;
  std::string_view ns;
  record::RecurringText context_ref;
  std::optional<std::string_view> unit_ref;
  std::optional<std::string_view> decimals;
  std::optional<std::string_view> precision;
  std::optional<record::UniqueText> id;
  bool nil = false;
  xml::TypedValue value;    // typed from text, as parseXbrl types a fact
  record::UniqueText text;  // the element's text, trimmed; empty when it has none
  std::optional<std::int32_t> tuple;     // index of the enclosing tuple
  std::optional<std::int32_t> position;  // among the tuple's child elements

  static constexpr auto fields() {
    using R = InstanceFact;
    return std::tuple{
        record::field("concept", &R::concept_name),
        record::field("prefix", &R::prefix),
        record::field("namespace", &R::ns),
        record::field("contextRef", &R::context_ref),
        record::field("unitRef", &R::unit_ref),
        record::field("decimals", &R::decimals),
        record::field("precision", &R::precision),
        record::field("id", &R::id),
        record::field("nil", &R::nil),
        record::field("value", &R::value),
        record::field("text", &R::text),
        record::field("tuple", &R::tuple),
        record::field("position", &R::position)
    };
  }
};

// A footnote resource of a footnote link, with the facts its arcs join it to.
struct Footnote {
  std::optional<std::string_view> id;
  std::string_view label;
  std::optional<std::string_view> role;
  std::optional<std::string_view> lang;
  std::string_view text;  // joined from the text nodes of XHTML content
  std::vector<std::string_view> fact_ids;

  static constexpr auto fields() {
    using R = Footnote;
    return std::tuple{
        record::field("id", &R::id),
        record::field("label", &R::label),
        record::field("role", &R::role),
        record::field("lang", &R::lang),
        record::field("text", &R::text),
        record::field("factIds", &R::fact_ids)
    };
  }
};

// The document and entity information facts, by their lexical text.
struct DeiSummary {
  std::optional<std::string_view> entity_name;
  std::optional<std::string_view> cik;
  std::optional<std::string_view> document_type;
  std::optional<std::string_view> period_end_date;
  std::optional<std::string_view> fiscal_year_focus;
  std::optional<std::string_view> fiscal_period_focus;

  static constexpr auto fields() {
    using R = DeiSummary;
    return std::tuple{
        record::field("entityName", &R::entity_name),
        record::field("cik", &R::cik),
        record::field("documentType", &R::document_type),
        record::field("periodEndDate", &R::period_end_date),
        record::field("fiscalYearFocus", &R::fiscal_year_focus),
        record::field("fiscalPeriodFocus", &R::fiscal_period_focus)
    };
  }
};

struct InstanceRecord {
  std::vector<std::string_view> schema_refs;
  DeiSummary dei;
  std::vector<InstanceContext> contexts;  // document order; ids may repeat
  std::vector<InstanceUnit> units;
  std::vector<InstanceFact> facts;  // those the reader kept (see InstanceReader::take)
  std::vector<Tuple> tuples;
  std::vector<Footnote> footnotes;
  // The texts of the records above; its blocks stay in place as the record
  // moves.
  xml::Arena texts;

  static constexpr auto fields() {
    using R = InstanceRecord;
    return std::tuple{
        record::field("schemaRefs", &R::schema_refs),
        record::field("dei", &R::dei),
        record::field("contexts", &R::contexts),
        record::field("units", &R::units),
        record::field("facts", &R::facts),
        record::field("tuples", &R::tuples),
        record::field("footnotes", &R::footnotes)
    };
  }
};

}  // namespace edgar::xbrl
