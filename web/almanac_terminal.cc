// The terminal of the page's almanac program (zkp-almanac.js): there is
// none; the page runs it only as zkp almanac.

#include "terminal/terminal.h"

namespace zkp {

std::string Terminal::refusal() { return "this program only tells almanacs: zkp almanac JOURNAL"; }

}  // namespace zkp
