#include "app/almanac_mode.h"

#include <cstdio>
#include <string>

#include "almanac/collector.h"
#include "almanac/pages.h"
#include "app/wiring.h"
#include "platform/diagnostic.h"
#include "platform/files.h"

namespace zkp {
namespace {

int usageError(const std::string& line) {
  std::fprintf(stderr, "%s\n", diagnosticText(line).c_str());
  return 2;
}

}  // namespace

// The career of the journal, told: the web page and the JSON where asked
// for, then the text, unless the JSON takes standard output. A journal that
// does not fit the game is refused before anything is written.
int tellAlmanac(const Options& o, Prepared& p) {
  Collector collector;
  const RunEnd end = replayForFacts(*o.almanacPath, *p.journal, collector);
  if (end.error) return usageError(*end.error);
  collector.programEnded(end.cause);
  const Almanac& almanac = collector.almanac();
  if (o.htmlPath) {
    if (auto error = writeFileWhole(*o.htmlPath, almanacHtml(almanac), "the web page")) {
      return usageError(*error);
    }
  }
  if (o.jsonPath) {
    if (auto error = writeFileWhole(*o.jsonPath, almanacJson(almanac), "the JSON")) {
      return usageError(*error);
    }
  }
  if (o.jsonPath == "-" || o.htmlPath == "-") return 0;
  if (auto error = writeFileWhole("-", almanacText(almanac), "the almanac")) {
    return usageError(*error);
  }
  return 0;
}

}  // namespace zkp
