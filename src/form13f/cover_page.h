// The cover page of a Form 13F primary document: the quarter reported, the
// amendment, the filing manager and the other managers reporting for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "record/field.h"
#include "xml/failure.h"
#include "xml/lookup.h"
#include "xml/node.h"

namespace edgar::form13f {

// Texts are views into the document, valid for the call.
struct AmendmentInfo {
  xml::Text amendment_type;
  std::optional<bool> conf_denied_expired;
  xml::Text data_denied_expired;
  xml::Text date_reported;  // the form's element is spelt dataReported
  xml::Text reason_for_non_confidentiality;

  static constexpr auto fields() {
    using R = AmendmentInfo;
    return std::tuple{
        record::field("amendmentType", &R::amendment_type),
        record::field("confDeniedExpired", &R::conf_denied_expired),
        record::field("dataDeniedExpired", &R::data_denied_expired),
        record::field("dateReported", &R::date_reported),
        record::field("reasonForNonConfidentiality", &R::reason_for_non_confidentiality)
    };
  }
};

struct FilingManagerAddress {
  std::string_view street1;
  xml::Text street2;
  std::string_view city;
  std::string_view state_or_country;
  std::string_view zip_code;  // text: leading zeros and ZIP+4 suffixes stay

  static constexpr auto fields() {
    using R = FilingManagerAddress;
    return std::tuple{
        record::field("street1", &R::street1),
        record::field("street2", &R::street2),
        record::field("city", &R::city),
        record::field("stateOrCountry", &R::state_or_country),
        record::field("zipCode", &R::zip_code)
    };
  }
};

struct FilingManager {
  std::string_view name;
  FilingManagerAddress address;

  static constexpr auto fields() {
    using R = FilingManager;
    return std::tuple{
        record::field("name", &R::name),
        record::field("address", &R::address)
    };
  }
};

// Another manager named by the filer; every field is optional.
struct OtherManager {
  xml::Text cik;
  xml::Text name;
  xml::Text form13f_file_number;
  std::optional<std::int32_t> crd_number;
  xml::Text sec_file_number;

  static constexpr auto fields() {
    using R = OtherManager;
    return std::tuple{
        record::field("cik", &R::cik),
        record::field("name", &R::name),
        record::field("form13FFileNumber", &R::form13f_file_number),
        record::field("crdNumber", &R::crd_number),
        record::field("secFileNumber", &R::sec_file_number)
    };
  }
};

struct OtherManagersInfo {
  std::optional<OtherManager> other_manager;  // the first one only

  static constexpr auto fields() {
    using R = OtherManagersInfo;
    return std::tuple{
        record::field("otherManager", &R::other_manager)
    };
  }
};

struct CoverPage {
  std::string_view report_calendar_or_quarter;
  std::optional<bool> is_amendment;
  std::optional<std::int32_t> amendment_number;  // the form's amendmentNo
  std::optional<AmendmentInfo> amendment_info;
  FilingManager filing_manager;
  std::string_view report_type;
  xml::Text form13f_file_number;
  std::optional<std::int32_t> crd_number;
  xml::Text sec_file_number;
  std::optional<OtherManagersInfo> other_managers_info;
  bool provide_info_for_instruction5 = false;
  xml::Text additional_information;

  static constexpr auto fields() {
    using R = CoverPage;
    return std::tuple{
        record::field("reportCalendarOrQuarter", &R::report_calendar_or_quarter),
        record::field("isAmendment", &R::is_amendment),
        record::field("amendmentNumber", &R::amendment_number),
        record::field("amendmentInfo", &R::amendment_info),
        record::field("filingManager", &R::filing_manager),
        record::field("reportType", &R::report_type),
        record::field("form13FFileNumber", &R::form13f_file_number),
        record::field("crdNumber", &R::crd_number),
        record::field("secFileNumber", &R::sec_file_number),
        record::field("otherManagersInfo", &R::other_managers_info),
        record::field("provideInfoForInstruction5", &R::provide_info_for_instruction5),
        record::field("additionalInformation", &R::additional_information)
    };
  }
};

// Reads a coverPage element.
xml::Outcome<CoverPage> read_cover_page(const xml::Node& cover_page);

// Reads the first otherManager child of parent; absent when there is none.
std::optional<OtherManager> read_other_manager(const xml::Node& parent);

}  // namespace edgar::form13f
