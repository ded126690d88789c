// parseForm13F: reads the whole primary document into its record first, then
// converts it, so a failing document never yields a partial object.
#include <utility>

#include "bindings.h"
#include "form13f/submission.h"

namespace edgar::js {

const DecoderSource& form13f_decoder() { return decoder_source<form13f::Form13FSubmission>(); }

xml::Outcome<napi_value> bind_form13f(Converter& js, const xml::Node& root) {
  xml::Outcome<form13f::Form13FSubmission> submission = form13f::read_form13f_submission(root);
  if (!submission.ok()) return std::move(submission.failure());
  return js.build(submission.value());
}

}  // namespace edgar::js
