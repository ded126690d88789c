// Turns reader records into JavaScript values through a tape.
//
// A record is written, field by field as its field table lists them, to a
// tape of numbers (flags, integers, doubles, list lengths and the presence
// masks of optional fields) and a list of strings made here. The decoder for
// the record type, JavaScript compiled once per environment, then reads the
// tape and builds every object with object literals: one compiled literal per
// record type and set of present fields, which V8 gives fixed hidden classes,
// own data properties in field order, and no setter of a prototype runs.
// Nothing is visible to JavaScript until the call returns its result: a
// list built while it is read takes its elements in batches, which the
// decoder (compiled code and the built-ins it took when it was made, so no
// caller's code runs) appends to an array that only the result refers to.
// The first failing Node-API call is kept as the conversion's error; the
// call frame throws it.
//
// A converter for JSON output walks the same field tables with a JSON
// writer instead, and gives the result's text as a Buffer of UTF-8 bytes.
#pragma once

#include <node_api.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "decoder.h"
#include "record/element_list.h"
#include "record/field.h"
#include "record/json_writer.h"
#include "string_cache.h"
#include "xml/document.h"
#include "xml/text.h"

namespace edgar::record {

// A list's part of the tape, written before the record that holds it.
struct WrittenRows {
  std::vector<double> numbers;
  std::vector<napi_value> strings;
  std::uint32_t count = 0;
};

}  // namespace edgar::record

namespace edgar::js {

class Environment;

// What a call's result is made as: JavaScript objects, or their JSON text.
enum class Output : std::uint8_t { objects, json };

class Converter {
 public:
  // environment may be null: the decoder is then compiled for this call.
  Converter(napi_env env, Environment* environment, Output output = Output::objects);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter();

  napi_env env() const { return env_; }
  bool failed() const { return error_.status != napi_ok; }
  const CallError& error() const { return error_; }

  // The JavaScript value of a whole result; null once the conversion failed.
  template <record::Record T>
  napi_value build(const T& result) {
    if (output_ == Output::json) {
      json_.write(result);
      written();
      return json_bytes();
    }
    write(result);
    written();
    return decode(decoder_source<T>(), nullptr, 0);
  }
  // Called by build once the whole result is on the tape, before it is
  // decoded (or written as JSON, before its Buffer is made): the tape refers
  // to nothing it was written from, so the call frame frees the document
  // and its text there, and the objects are built without them.
  void on_written(void (*release)(void*), void* context) {
    release_ = release;
    release_context_ = context;
  }

  // The elements of one list, built while they are read: each is written to
  // the tape as it comes, and every kBatchElements of them are decoded into
  // the list and the tape's storage is reused, so that neither the records
  // nor the whole tape are held.
  template <record::Record T>
  void append(const T& element) {
    if (output_ == Output::json) {
      json_.raw(pending_++ == 0 ? "[" : ",");
      json_.write(element);
      return;
    }
    // A batch's strings are handles of a scope of its own, closed once the
    // batch is decoded, so that a long list does not hold a handle for
    // every string until the call returns; not where a string made for a
    // recurring text must outlast its batch.
    if constexpr (!record::holds<record::RecurringText, T>()) {
      if (pending_ == 0) open_batch();
    }
    write(element);
    // Its texts may be gone once the next element is read (the text read
    // in windows), and another text may then stand where they stood.
    forget_last_text();
    if (++pending_ == kBatchElements) extend(decoder_source<T>());
  }
  // The list of what was appended; null once the conversion failed. For
  // JSON output the list's text stays in the writer, and object() takes it.
  template <record::Record T>
  napi_value appended() {
    if (output_ == Output::json) {
      json_.raw(pending_ == 0 ? "[]" : "]");
      return nullptr;
    }
    extend(decoder_source<T>());
    return list_;
  }
  // Writes one element of a list to rows, while the document is read and
  // before the record that holds the list: that record's tape takes rows in
  // the list's place (see ElementList::stand_in).
  template <record::Record T>
  void write_row(record::WrittenRows& rows, const T& element) {
    forget_last_text();
    numbers_.swap(rows.numbers);
    strings_.swap(rows.strings);
    // The rows are moved onto the tape in whole, out of the pool's order.
    pooling_ = false;
    write(element);
    pooling_ = true;
    numbers_.swap(rows.numbers);
    strings_.swap(rows.strings);
    forget_last_text();
    ++rows.count;
  }
  // Forgets what was appended, to append the list again from its start.
  void drop_appended();
  // An object with one own data property, as a literal makes it.
  napi_value object(const char* name, napi_value value);
  // Gives a property of an object built here another value (a list built
  // while it was read, in the place the object's literal gave the property);
  // no setter can run on the result's own data properties.
  void replace(napi_value object, const char* name, napi_value value);

 private:
  void number(double v) { numbers_.push_back(v); }
  // How a text may take a string made earlier in the call for equal bytes:
  // through the small shared table while it finds enough, never (a
  // UniqueText), or through the call's own table of recurring texts (a
  // RecurringText).
  enum class Reuse : std::uint8_t { shared, never, recurring };
  void string(std::string_view text, Reuse reuse = Reuse::shared);
  // A new string of the text; null once the conversion failed.
  napi_value make_string(std::string_view text);
  // A text that seldom recurs: a short one goes to the pool, one string for
  // the whole tape that the decoder takes it from, which costs far less
  // than a string made for each.
  void unique_string(std::string_view text);
  bool fail(napi_status status, std::string message);
  // Keeps a failed host call of the building as the error, with the
  // exception it left pending; returns null.
  napi_value fail_building(napi_status status);
  // The JSON text written as a Buffer; null once the conversion failed.
  napi_value json_bytes();
  static constexpr std::uint32_t kBatchElements = 1024;
  void extend(const DecoderSource& source);
  bool make_list();
  void open_batch();
  void close_batch();
  napi_handle_scope batch_ = nullptr;
  // Builds the tape's records: the root record when list is null, else the
  // count records appended to list.
  napi_value decode(const DecoderSource& source, napi_value list, std::uint32_t count);
  napi_status make_numbers(napi_value& out);
  void written() {
    forget_last_text();
    if (release_ != nullptr) release_(release_context_);
    release_ = nullptr;
  }
  void (*release_)(void*) = nullptr;
  void* release_context_ = nullptr;

  void write(std::string_view v) { string(v); }
  void write(const record::UniqueText& v) { unique_string(v); }
  void write(const record::RecurringText& v) { string(v, Reuse::recurring); }
  void write(std::int32_t v) { number(v); }
  void write(std::int64_t v) { number(static_cast<double>(v)); }
  void write(double v) { number(v); }
  void write(bool v) { number(v ? 1 : 0); }
  void write(const xml::TypedValue& v);
  // An ElementList's elements are read, written and dropped in turn.
  template <record::List L>
  void write(const L& list) {
    if constexpr (requires { list.written(); }) {
      if (list.written() != nullptr) return write_rows(*list.written());
    }
    number(static_cast<double>(list.size()));
    for (const auto& e : list) write(e);
  }
  // Moves the rows onto the tape.
  void write_rows(record::WrittenRows& rows);
  template <record::Record T>
  void write(const T* r) {
    write(*r);
  }
  // The mask of the present optional fields, then the fields in order.
  template <record::Record T>
  void write(const T& r) {
    std::apply(
        [&](const auto&... f) {
          if constexpr (record::optional_fields<T>() > 0) {
            std::uint32_t mask = 0, bit = 0;
            (
                [&] {
                  if constexpr (record::is_optional<typename std::remove_cvref_t<decltype(f)>::type>) {
                    mask |= std::uint32_t{(r.*f.member).has_value()} << bit++;
                  }
                }(),
                ...);
            number(mask);
          }
          (write_field(r.*f.member), ...);
        },
        T::fields());
  }
  template <class T>
  void write_field(const T& v) {
    write(v);
  }
  template <class T>
  void write_field(const std::optional<T>& v) {
    if (v) write(*v);
  }

  napi_env env_;
  Environment* environment_;
  Output output_;
  record::JsonWriter json_;
  CallError error_;
  std::vector<double> numbers_;
  std::vector<napi_value> strings_;
  // The tape before numbers_ and strings_, in order: rows moved in whole.
  std::vector<std::vector<double>> number_pieces_;
  std::vector<std::vector<napi_value>> string_pieces_;
  // The short texts of "u" fields on the tape, in order.
  std::string pool_;
  bool pooling_ = true;
  std::unique_ptr<StringCache> cache_;  // the environment's, while this call holds it
  bool cache_tried_ = false;
  napi_value list_ = nullptr;
  std::uint32_t pending_ = 0;  // elements on the tape, not yet in list_
  std::uint32_t short_strings_ = 0;
  // Whether this short string is looked up; see kShareWindow.
  bool sharing();
  std::uint32_t window_lookups_ = 0;
  std::uint32_t window_hits_ = 0;
  std::uint32_t paused_ = 0;
  RecurringStrings recurring_;
  // The text of the last string made: the same view again (an XBRL fact's
  // text value and its lexical text) takes the same string.
  // Its start and size apart, not a string_view: storing the two halves and
  // reading them back as one 16-byte value stalls on every string. No text
  // has the size npos, so that no view, not even an empty one without a
  // start, matches a forgotten one.
  const char* last_text_ = nullptr;
  std::size_t last_size_ = std::string_view::npos;
  void forget_last_text() {
    last_text_ = nullptr;
    last_size_ = std::string_view::npos;
  }
};

}  // namespace edgar::js
