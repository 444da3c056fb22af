#pragma once
// The figures of a run as one self-contained web page (inline SVG, nothing
// fetched): the share of careers still in their first game show by show,
// fan charts of popularity and money over the shows, and the spread of the
// last year-end popularity, one colour for each strategy. Made from the
// figures alone, so that a merge of shards gives the whole run's bytes.

#include <string>

#include "sim/run.h"

namespace zkp::sim {

std::string figuresHtml(const Settings& settings, const Outcome& outcome);

}  // namespace zkp::sim
