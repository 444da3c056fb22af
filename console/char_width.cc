#include "console/char_width.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "console/char_width_table.h"

namespace zkp {
namespace {

// The characters as runs of one kind: tools/char_width_table.cc writes the
// table from the Unicode data and the C library's widths.
using char_width::kRuns;
using char_width::Run;

constexpr bool wellFormed() {
  if (kRuns[0].first != 0 || kRuns[std::size(kRuns) - 1].kind != 0) return false;
  for (std::size_t i = 1; i < std::size(kRuns); ++i) {
    if (kRuns[i - 1].first >= kRuns[i].first) return false;
  }
  return true;
}
// The lookup needs sorted runs from U+0000, and the last run, which goes on
// past U+10FFFF, to be of nothing.
static_assert(wellFormed(), "the runs must be sorted, from U+0000 to a last run of nothing");

// The kind of the run that holds `c`: the last run that starts at or
// before it.
std::uint32_t kindOf(char32_t c) {
  const Run* it = std::upper_bound(std::begin(kRuns), std::end(kRuns), c,
                                   [](char32_t v, const Run& r) { return v < r.first; });
  return std::prev(it)->kind;
}

}  // namespace

bool isSingleCell(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return true;
  return (kindOf(c) & char_width::kSingleCell) != 0;
}

bool isWordChar(char32_t c) {
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  return (kindOf(c) & char_width::kWordChar) != 0;
}

}  // namespace zkp
