#pragma once
// Sessions for the end-to-end tests of plain mode, each a key script made of
// lines (an answer and its Enter, or one key at a key wait), so that the
// same session can be typed as lines: from the name prompt through a
// narrated bout, a re-asked answer, the business office, and a whole year
// up to its review. Header only: the pipe tests and the terminal's tests
// share it.

#include <cstddef>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/finished_rows.h"

namespace zkp::testing {

// Every run of a session reads the same clock, so that the draws repeat.
inline constexpr const char* kSessionClock = "12:00:00.00+7";

struct PlainSession {
  const char* name;
  std::string script;  // a key script without named keys
};

inline void PrintTo(const PlainSession& s, std::ostream* out) { *out << s.name; }

inline std::string readSeed(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// `corpus`: the key-script seeds of the fuzz targets, which hold a booked
// and narrated show and a year of quick shows.
inline std::vector<PlainSession> plainSessions(const std::string& corpus) {
  return {
      {"NamePromptThroughANarratedBout", readSeed(corpus + "/show")},
      {"AReaskedAnswer", "Ace\n\nabc\n3\n\n5\n"},
      {"TheBusinessOffice", "Ace\n\n2\n2\n\n2\n3\n\n2\n1\n1\n\n5\n"},
      {"AYearUpToItsReview", readSeed(corpus + "/year")},
  };
}

// The lines that play `script` in plain mode, read off its frames: at each
// answer the answer's line; at each key wait an empty line (one key press,
// as the script's key was).
inline std::vector<std::string> linesOf(const std::string& script,
                                        const std::vector<Frame>& frames) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (const Frame& f : frames) {
    if (f.reason == FrameReason::End || at >= script.size()) break;
    if (f.reason == FrameReason::Answer) {
      const std::size_t end = script.find('\n', at);
      if (end == std::string::npos) break;
      lines.push_back(script.substr(at, end - at));
      at = end + 1;
    } else {
      // One key: one character of UTF-8.
      ++at;
      while (at < script.size() && (static_cast<unsigned char>(script[at]) & 0xC0) == 0x80) ++at;
      lines.emplace_back();
    }
  }
  return lines;
}

inline std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The answers among `lines`, as finishedRows() takes them.
inline std::vector<std::string> answersOf(const std::vector<std::string>& lines,
                                          const std::vector<Frame>& frames) {
  std::vector<std::string> answers;
  for (std::size_t i = 0; i < lines.size() && i < frames.size(); ++i) {
    if (frames[i].reason == FrameReason::Answer) answers.push_back(lines[i]);
  }
  return answers;
}

}  // namespace zkp::testing
