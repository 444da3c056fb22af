#pragma once
// The fixed table of the 25 bookable wrestlers.

#include <array>
#include <string_view>

namespace zkp {

struct RosterEntry {
  std::string_view name;
  int starValue;  // 1 to 5
};

// Entries 1 to 25, in entry order (Roster[0] is entry 1).
extern const std::array<RosterEntry, 25> Roster;

// Entry n of the Roster, n from 1 to 25.
const RosterEntry& rosterEntry(int n);

// The star value of the entry whose name equals `name` exactly (same bytes,
// same case), 0 when none does.
int starsOf(std::string_view name);

}  // namespace zkp
