/*
 * Turns roster text into a Roster and back. parseRoster cuts the text into rows, passes over blank
 * and comment rows and hands the others to RosterBuilder::add, which checks each against the
 * format and the entries already taken; the first refusal ends the parse. rosterFileText goes the
 * other way, writing rows in the form add accepts.
 */
#include "roster/roster_file.h"

#include <cstdio>

#include "console/char_width.h"
#include "console/concat.h"
#include "console/utf8.h"

namespace zkp {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kEntryForm =
    "a wrestler's line is the star value (1 to 5), a blank and the name";

// The result views the bytes of `text` and must not outlive them. For " a b " the first non-blank
// is at 1 and the last at 3, so three characters are kept.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string codePointName(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// What is wrong with a name on its own, nullopt for a good one.
std::optional<std::string> nameFault(std::string_view name) {
  // The length limit counts characters, not bytes. The caller has already checked that the name is
  // valid UTF-8.
  const std::u32string chars = decodeUtf8(name);
  for (char32_t c : chars) {
    if (!isSingleCell(c)) {
      return concat({"the name '", name, "' holds ", codePointName(c),
                     ", a character that does not take one cell"});
    }
    if (c == U'"') {
      return concat({"the name '", name,
                     "' holds a double quote, which the booking's prompts take as quoting"});
    }
  }
  if (chars.size() > Roster::kLongestName) {
    return concat({"the name '", name, "' is ", std::to_string(chars.size()),
                   " characters long; at most ", std::to_string(Roster::kLongestName),
                   " fit the screens"});
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RosterBuilder::add(std::string_view line) {
  if (!isValidUtf8(line)) return std::string("the line is not valid UTF-8");
  if (full()) {
    return concat({"a wrestler too many: a roster has ", std::to_string(Roster::kEntries)});
  }
  line = trimmed(line);
  const std::size_t gap = line.find_first_of(kBlanks);
  const std::string_view stars = line.substr(0, gap);
  // A field that is not all digits gets the form of a line as its message; "7" or "05" passes here
  // and gets the range message below.
  if (stars.empty() || stars.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::string(kEntryForm);
  }
  if (stars.size() != 1 || stars[0] < '1' || stars[0] > '5') {
    return concat({"the star value ", stars, " is not 1 to 5"});
  }
  if (gap == std::string_view::npos) return concat({"the wrestler has no name: ", kEntryForm});
  // This cannot be empty: the line was trimmed, so something other than a blank follows the gap.
  const std::string_view name = trimmed(line.substr(gap));
  if (auto fault = nameFault(name)) return fault;
  // Only the entries taken so far are compared; those after them still have empty names.
  for (int n = 1; n <= count_; ++n) {
    if (roster_.entry(n).name == name) {
      return concat({"'", name, "' is already the name of entry ", std::to_string(n)});
    }
  }
  // With count_ entries taken, index count_ is the next free one. Nothing is changed before this
  // point, so a refused line leaves the builder as it was.
  roster_.entries.at(static_cast<std::size_t>(count_)) = {std::string(name), stars[0] - '0'};
  ++count_;
  return std::nullopt;
}

std::variant<Roster, RosterError> parseRoster(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  RosterBuilder builder;
  int line = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // A last row without a line end runs to the end of the text, and `pos` then lands past it and
    // ends the loop.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view row = text.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    if (row.ends_with('\r')) row.remove_suffix(1);
    const std::string_view content = trimmed(row);
    if (content.empty() || content.starts_with('#')) continue;
    // Rows passed over were counted too, so the number is the line's place in the file.
    if (auto fault = builder.add(row)) return RosterError{line, *fault};
  }
  if (!builder.full()) {
    return RosterError{std::max(line, 1),
                       concat({"the roster ends after ", std::to_string(builder.count()),
                               " wrestlers; it needs ", std::to_string(Roster::kEntries)})};
  }
  return builder.roster();
}

std::string rosterEntryLine(const RosterEntry& entry) {
  return concat({std::to_string(entry.starValue), " ", entry.name});
}

std::string rosterFileText(const Roster& roster) {
  std::string text =
      "# A ZKP roster: the 25 wrestlers a game is played with, one a line in\n"
      "# entry order: the star value (1 to 5), a blank, the name. A name is 1 to\n"
      "# 16 characters, each one that takes one cell on the screen, with no\n"
      "# double quote; no two names alike. Lines that start with # and blank\n"
      "# lines are passed over. Play it with zkp --roster FILE; zkp roster check\n"
      "# FILE says whether it is good.\n"
      "#\n"
      "# Entries 1 to 4 stand first on the roster screen's first four lines,\n"
      "# the second column beside them in column 20.\n";
  // An entry's number is not written, so the order of the rows has to carry it.
  for (int n = 1; n <= Roster::kEntries; ++n) {
    if (n == 24) text += "# Entry 24 holds the world title when a game starts.\n";
    text += rosterEntryLine(roster.entry(n)) + "\n";
  }
  return text;
}

}  // namespace zkp
