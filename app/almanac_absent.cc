// The stand-in for zkp almanac in the game program of the browser's page:
// the page tells a journal's almanac with a program of its own
// (zkp-almanac.js), which it fetches only when an almanac is asked for.

#include "app/almanac_mode.h"
#include "platform/diagnostic.h"

namespace zkp {

int tellAlmanac(const Options&, Prepared&) {
  return refuse(
      "zkp almanac is not in the page's game program; the page's "
      "Almanac button tells a career");
}

}  // namespace zkp
