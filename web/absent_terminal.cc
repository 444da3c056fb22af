// The terminal of the browser edition's programs that have none (the Node
// build, the page's almanac program): it never opens, and says why in its
// program's own refusal().

#include "terminal/terminal.h"

namespace zkp {

std::unique_ptr<Terminal> Terminal::open(std::string* error) {
  *error = refusal();
  return nullptr;
}

Terminal::~Terminal() = default;
Key Terminal::next() { return Key::none(); }
void Terminal::discardTypeAhead() {}
TimedKeyboard::Wait Terminal::nextWithin(int /*milliseconds*/) { return {Key::none(), true}; }
void Terminal::present(const Screen& /*screen*/) {}
void Terminal::bell() {}
CardStore* Terminal::replayCard() { return nullptr; }
double Terminal::replaySpeed(double current) { return current; }
void Terminal::finish(const Screen& /*last*/) {}

}  // namespace zkp
