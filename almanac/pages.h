#pragma once
// The almanac's three pages, made from its facts: the text for a terminal
// (80 columns), the JSON for players' own tools ("zkp-almanac 1") and a
// self-contained web page with charts.

#include <string>
#include <string_view>

#include "almanac/facts.h"

namespace zkp {

std::string almanacText(const Almanac& almanac);
std::string almanacJson(const Almanac& almanac);
std::string almanacHtml(const Almanac& almanac);

// The game's texts as typed are bytes; the pages show them as UTF-8, a
// byte that does not fit shown as U+FFFD.
std::string validUtf8(std::string_view bytes);

}  // namespace zkp
