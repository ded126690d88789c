// The header data of a Form 13F primary document: submission type and the
// filer's identity, contact and period of report.
#pragma once

#include <optional>
#include <string_view>

#include "xml/failure.h"
#include "xml/lookup.h"
#include "xml/node.h"

namespace edgar::form13f {

// Texts are views into the document, valid for the call.
struct FilerFlags {
  std::optional<bool> confirming_copy_flag;
  std::optional<bool> return_copy_flag;
  std::optional<bool> override_internet_flag;
};

struct FilerCredentials {
  std::string_view cik;  // leading zeros matter: kept as text
  std::string_view ccc;
};

struct Filer {
  FilerCredentials credentials;
  xml::Text file_number;
};

// From contactName, contactPhoneNumber and contactEmailAddress.
struct FilerContact {
  xml::Text name;
  xml::Text phone_number;
  xml::Text email_address;
};

struct FilerNotifications {
  xml::Text email_address;  // the first emailAddress only
};

struct FilerInfo {
  std::string_view live_test_flag;  // LIVE or TEST, kept as text
  std::optional<FilerFlags> flags;
  Filer filer;
  std::optional<FilerContact> contact;
  std::optional<FilerNotifications> notifications;
  std::string_view period_of_report;
  std::optional<bool> denovo_request;
};

struct HeaderData {
  std::string_view submission_type;
  FilerInfo filer_info;
};

// Reads the headerData child of the document's root element.
xml::Outcome<HeaderData> parse_header_data(const xml::Node& root);

}  // namespace edgar::form13f
