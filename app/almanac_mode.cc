#include "app/almanac_mode.h"

#include <string>

#include "almanac/collector.h"
#include "almanac/pages.h"
#include "app/wiring.h"
#include "platform/diagnostic.h"
#include "platform/files.h"

namespace zkp {

// Writes the web page and the JSON where asked for, then the text, unless
// one of them takes standard output; refuses a journal that does not fit
// the game before anything is written.
int tellAlmanac(const Options& o, Prepared& p) {
  Collector collector;
  const RunEnd end = replayForFacts(*o.almanacPath, *p.journal, collector);
  if (end.error) return refuse(*end.error);
  collector.programEnded(end.cause);
  const Almanac& almanac = collector.almanac();
  if (o.htmlPath) {
    if (auto error = writeFileWhole(*o.htmlPath, almanacHtml(almanac), "the web page")) {
      return refuse(*error);
    }
  }
  if (o.jsonPath) {
    if (auto error = writeFileWhole(*o.jsonPath, almanacJson(almanac), "the JSON")) {
      return refuse(*error);
    }
  }
  if (o.jsonPath == "-" || o.htmlPath == "-") return 0;
  if (auto error = writeFileWhole("-", almanacText(almanac), "the almanac")) {
    return refuse(*error);
  }
  return 0;
}

}  // namespace zkp
