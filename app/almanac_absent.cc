// The stand-in for zkp almanac in the game program of the browser's page:
// the page tells a journal's almanac with a program of its own
// (zkp-almanac.js), which it fetches only when an almanac is asked for.

#include <cstdio>

#include "app/almanac_mode.h"
#include "platform/diagnostic.h"

namespace zkp {

int tellAlmanac(const Options&, Prepared&) {
  std::fprintf(stderr, "%s\n",
               diagnosticText("zkp almanac is not in the page's game program; the page's "
                              "Almanac button tells a career")
                   .c_str());
  return 2;
}

}  // namespace zkp
