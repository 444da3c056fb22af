#pragma once
// The 25 bookable wrestlers, each a name and a star value: the game's own
// table, or one read from a roster file (roster/roster_file.h). Nothing in
// the game changes a roster once it is played with.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zkp {

struct RosterEntry {
  std::string name;
  int starValue = 0;  // 1 to 5

  friend bool operator==(const RosterEntry&, const RosterEntry&) = default;
};

struct Roster {
  static constexpr int kEntries = 25;
  // The longest name, in characters (each one cell), that keeps every
  // screen's look: two names of it and the ladder bout's longest line,
  // " exicutes a top rope elbowdrop on the Ladder on ", make exactly 80
  // columns (doc/roster.md).
  static constexpr std::size_t kLongestName = 16;

  std::array<RosterEntry, kEntries> entries;  // entry 1 is entries[0]

  // Entry n, n from 1 to 25.
  const RosterEntry& entry(int n) const { return entries.at(static_cast<std::size_t>(n - 1)); }

  // The star value of the entry whose name equals `name` exactly (same
  // bytes, same case), 0 when none does.
  int starsOf(std::string_view name) const {
    for (const RosterEntry& e : entries) {
      if (e.name == name) return e.starValue;
    }
    return 0;
  }

  friend bool operator==(const Roster&, const Roster&) = default;
};

// The game's own roster, the same in every game played without a file.
const Roster& builtInRoster();

}  // namespace zkp
