// The footnote links of an XBRL instance: each footnote resource with the
// ids of the facts that the link's arcs join to it.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "xbrl/instance_records.h"
#include "xml/failure.h"
#include "xml/node.h"

namespace edgar::xbrl {

// Appends the footnotes of one footnoteLink element; texts joined from
// XHTML pieces are kept in joined_texts. Labels are local to their link. Fails only when repeated labels would join more facts to
// footnotes than the link has locators and arcs many times over.
std::optional<xml::ReaderFailure> read_footnote_link(const xml::Node& link, std::vector<Footnote>& footnotes,
                                                     std::deque<std::string>& joined_texts);

}  // namespace edgar::xbrl
