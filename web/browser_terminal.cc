// The terminal of the browser edition: the page's terminal widget (xterm.js)
// in the place of curses. The game's screen goes to the widget as the same
// terminal output that a cast records, and the widget's input comes back as
// the bytes a terminal sends, decoded by the terminal's own key table. A
// wait for a key awaits the page (the program is built with ASYNCIFY), so
// the game runs as it does on a terminal.

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/memory_card.h"
#include "console/utf8.h"
#include "replay/cast.h"
#include "terminal/key_map.h"
#include "terminal/terminal.h"
#include "web/key_bytes.h"

// The page's side, in Module.zkpHost (web/page/host.js).
// clang-format off
EM_ASYNC_JS(char*, zkp_host_input, (int milliseconds), {
  const text = await Module.zkpHost.input(milliseconds);
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const bytes = _malloc(size);
  stringToUTF8(text, bytes, size);
  return bytes;
});
EM_JS(void, zkp_host_write, (const char* output), { Module.zkpHost.write(UTF8ToString(output)); });
EM_JS(void, zkp_host_bell, (), { Module.zkpHost.bell(); });
EM_JS(void, zkp_host_discard, (), { Module.zkpHost.discardInput(); });
EM_JS(void, zkp_host_sync, (), { Module.zkpHost.sync(); });
EM_JS(double, zkp_host_speed, (), { return Module.zkpHost.speed(); });
EM_JS(void, zkp_host_card, (const char* bytes, int size), {
  Module.zkpHost.card(HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

namespace zkp {
namespace {

// What the widget shows, for the next change to be drawn against.
std::optional<Screen> shown;

// A replay's card, kept in memory and given to the page at every close,
// for its Show card (a replay writes no Show.html).
class PageCard : public MemoryCard {
 public:
  CardFault close(CardPlace) override {
    zkp_host_card(bytes().data(), static_cast<int>(bytes().size()));
    return CardFault::None;
  }
};
PageCard pageCard;

// Waits for the page's input and decodes it; false when the wait timed out.
bool takeInput(std::deque<Key>& keys, int milliseconds) {
  // Each wait is a point where the journal so far is complete: the page
  // keeps it then.
  zkp_host_sync();
  char* text = zkp_host_input(milliseconds);
  if (text == nullptr) return false;
  decodeKeyBytes(text, keys);
  std::free(text);
  return true;
}

}  // namespace

// The widget is always there.
std::string Terminal::refusal() { return ""; }

std::unique_ptr<Terminal> Terminal::open(std::string* /*error*/) {
  return std::unique_ptr<Terminal>(new Terminal());
}

Terminal::~Terminal() { zkp_host_sync(); }

Key Terminal::next() {
  while (keys_.empty()) takeInput(keys_, -1);
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void Terminal::discardTypeAhead() {
  keys_.clear();
  zkp_host_discard();
}

TimedKeyboard::Wait Terminal::nextWithin(int milliseconds) {
  // Input that decodes to no key (a part of a sequence) waits on for the
  // rest of the time.
  const double end = emscripten_get_now() + milliseconds;
  while (keys_.empty()) {
    const double left = end - emscripten_get_now();
    if (left < 0 || !takeInput(keys_, static_cast<int>(left))) return {};
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return {key};
}

void Terminal::present(const Screen& screen) {
  const std::string output = screenChanges(shown ? &*shown : nullptr, screen);
  shown = screen;
  if (!output.empty()) zkp_host_write(output.c_str());
}

void Terminal::bell() { zkp_host_bell(); }

CardStore* Terminal::replayCard() { return &pageCard; }

double Terminal::replaySpeed(double current) {
  const double asked = zkp_host_speed();
  return std::isfinite(asked) && asked > 0 ? asked : current;
}

void Terminal::finish(const Screen& last) {
  present(last);
  finished_ = true;
  zkp_host_sync();
}

}  // namespace zkp
