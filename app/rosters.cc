/*
 * Reads a roster file whole, up to kMaxRosterFile, and parses it; a failed read or parse comes
 * back as one line of text for the caller to show.
 */
#include "app/rosters.h"

#include <optional>

#include "platform/files.h"
#include "roster/roster_file.h"

namespace zkp {

std::variant<Roster, std::string> loadRoster(const std::string& path) {
  std::string why;
  const std::optional<std::string> bytes = readWholeFile(path, kMaxRosterFile, why);
  if (!bytes) return "zkp: cannot read roster file '" + path + "': " + why;
  auto parsed = parseRoster(*bytes);
  if (auto* e = std::get_if<RosterError>(&parsed)) {
    // An error in the third line of my.txt starts with zkp: my.txt:3:
    return "zkp: " + path + ":" + std::to_string(e->line) + ": " + e->message;
  }
  return std::get<Roster>(std::move(parsed));
}

std::string goodRosterLine(const std::string& path, const Roster& roster) {
  return path + ": a good roster of " + std::to_string(roster.entries.size()) + " wrestlers; " +
         roster.entry(24).name + " starts as champion\n";
}

}  // namespace zkp
