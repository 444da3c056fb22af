#pragma once
// The roster file: a roster as a person writes it by hand, one wrestler a
// line in entry order, the star value (1 to 5), blanks, then the name:
//
//   # comments and blank lines are passed over
//   5 Brick Lowe
//   4 KVX
//
// UTF-8; exactly 25 wrestlers; a name is 1 to Roster::kLongestName
// characters, each one that takes one cell, with no double quote, and no
// two names alike. The format is told in doc/roster.md. The journal keeps
// a roster as the same entry lines (replay/journal_format.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "roster/roster.h"

namespace zkp {

// The largest roster file read: 25 lines and their comments are far less.
inline constexpr std::size_t kMaxRosterFile = std::size_t{1} << 20;

// Builds a roster one entry at a time, each checked against those before
// it, so that a file and a journal refuse the same entries.
class RosterBuilder {
 public:
  // Takes the next entry, "STARS NAME" (blanks around and between allowed):
  // nullopt when taken, else what is wrong with it, and nothing is taken.
  std::optional<std::string> add(std::string_view line);
  int count() const { return count_; }
  bool full() const { return count_ == Roster::kEntries; }
  // The entries taken; a whole roster once full().
  const Roster& roster() const { return roster_; }

 private:
  Roster roster_{};
  int count_ = 0;
};

// Where and why a roster file is no roster: its line (1 on), what is wrong.
struct RosterError {
  int line = 0;
  std::string message;
};

// Reads a roster file's bytes. A byte order mark at the start, and CR LF
// line ends, are taken as a text editor writes them.
std::variant<Roster, RosterError> parseRoster(std::string_view text);

// An entry as its line: the star value, one blank, the name.
std::string rosterEntryLine(const RosterEntry& entry);

// The roster as a file, with comments that tell the format, the entries
// the roster screen's columns rest on and the first champion; parseRoster
// reads it back as the same roster.
std::string rosterFileText(const Roster& roster);

}  // namespace zkp
