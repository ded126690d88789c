// The header data of a Form 13F primary document: submission type and the
// filer's identity, contact and period of report.
#pragma once

#include <optional>
#include <string_view>

#include "record/field.h"
#include "xml/failure.h"
#include "xml/lookup.h"
#include "xml/node.h"

namespace edgar::form13f {

// Texts are views into the document, valid for the call.
struct FilerFlags {
  std::optional<bool> confirming_copy_flag;
  std::optional<bool> return_copy_flag;
  std::optional<bool> override_internet_flag;

  static constexpr auto fields() {
    using R = FilerFlags;
    return std::tuple{
        record::field("confirmingCopyFlag", &R::confirming_copy_flag),
        record::field("returnCopyFlag", &R::return_copy_flag),
        record::field("overrideInternetFlag", &R::override_internet_flag)
    };
  }
};

struct FilerCredentials {
  std::string_view cik;  // leading zeros matter: kept as text
  std::string_view ccc;

  static constexpr auto fields() {
    using R = FilerCredentials;
    return std::tuple{
        record::field("cik", &R::cik),
        record::field("ccc", &R::ccc)
    };
  }
};

struct Filer {
  FilerCredentials credentials;
  xml::Text file_number;

  static constexpr auto fields() {
    using R = Filer;
    return std::tuple{
        record::field("credentials", &R::credentials),
        record::field("fileNumber", &R::file_number)
    };
  }
};

// From contactName, contactPhoneNumber and contactEmailAddress.
struct FilerContact {
  xml::Text name;
  xml::Text phone_number;
  xml::Text email_address;

  static constexpr auto fields() {
    using R = FilerContact;
    return std::tuple{
        record::field("name", &R::name),
        record::field("phoneNumber", &R::phone_number),
        record::field("emailAddress", &R::email_address)
    };
  }
};

struct FilerNotifications {
  xml::Text email_address;  // the first emailAddress only

  static constexpr auto fields() {
    using R = FilerNotifications;
    return std::tuple{
        record::field("emailAddress", &R::email_address)
    };
  }
};

struct FilerInfo {
  std::string_view live_test_flag;  // LIVE or TEST, kept as text
  std::optional<FilerFlags> flags;
  Filer filer;
  std::optional<FilerContact> contact;
  std::optional<FilerNotifications> notifications;
  std::string_view period_of_report;
  std::optional<bool> denovo_request;

  static constexpr auto fields() {
    using R = FilerInfo;
    return std::tuple{
        record::field("liveTestFlag", &R::live_test_flag),
        record::field("flags", &R::flags),
        record::field("filer", &R::filer),
        record::field("contact", &R::contact),
        record::field("notifications", &R::notifications),
        record::field("periodOfReport", &R::period_of_report),
        record::field("denovoRequest", &R::denovo_request)
    };
  }
};

struct HeaderData {
  std::string_view submission_type;
  FilerInfo filer_info;

  static constexpr auto fields() {
    using R = HeaderData;
    return std::tuple{
        record::field("submissionType", &R::submission_type),
        record::field("filerInfo", &R::filer_info)
    };
  }
};

// Reads the headerData child of the document's root element.
xml::Outcome<HeaderData> read_header_data(const xml::Node& root);

}  // namespace edgar::form13f
