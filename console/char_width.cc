#include "console/char_width.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "console/char_width_table.h"

namespace zkp {
namespace {

// The characters that take exactly one cell: tools/char_width_table.cc
// writes the table from the Unicode data and the C library's widths.
using char_width::kSingle;
using char_width::Range;

constexpr bool sortedAndApart() {
  for (std::size_t i = 0; i < std::size(kSingle); ++i) {
    if (kSingle[i].first > kSingle[i].last) return false;
    if (i > 0 && kSingle[i - 1].last >= kSingle[i].first) return false;
  }
  return true;
}
static_assert(sortedAndApart(), "the lookup needs sorted, separate ranges");

}  // namespace

bool isSingleCell(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return true;
  // The last range that starts at or before c.
  const Range* it = std::upper_bound(std::begin(kSingle), std::end(kSingle), c,
                                     [](char32_t v, const Range& r) { return v < r.first; });
  return it != std::begin(kSingle) && c <= std::prev(it)->last;
}

}  // namespace zkp
