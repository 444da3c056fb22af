/*
 * In-memory doubles that let tests drive the console and the game with chosen keys, times, draws
 * and card faults. A test fills the queues, the code under test takes from their front, and the
 * test then checks what was recorded. Running out never blocks: the keyboard gives no key, the
 * clock repeats its last reading, and a draw fails the test and returns 0.
 */
#include "tests/fakes.h"

#include <gtest/gtest.h>

namespace zkp::testing {

void FakeKeyboard::type(std::u32string_view typed) {
  for (char32_t c : typed) {
    keys.push_back(c == U'\n' ? Key::named(KeyName::Enter) : Key::character(c));
  }
}

Key FakeKeyboard::next() {
  // Returns before touching `told`, so an announced wait is kept for the next key really taken.
  if (keys.empty()) return Key::none();
  Key k = keys.front();
  keys.pop_front();
  ++taken;
  waits.push_back(told);
  told.reset();
  return k;
}

void FakeKeyboard::discardTypeAhead() {
  ++discards;
  // Scripted `keys` survive a discard.
  ahead.clear();
}

TimeOfDay FakeClock::now() {
  ++readings;
  if (!sequence.empty()) {
    time = sequence.front();
    // The last reading stays queued: readings a, b give a, b, b.
    if (sequence.size() > 1) sequence.pop_front();
  }
  return time;
}

void FakeFrames::frame(const Screen& screen, FrameReason reason) {
  Frame f{reason, screen.row(), screen.col(), {}};
  for (int r = 1; r <= Screen::kRows; ++r) f.rows.push_back(screen.rowText(r));
  frames.push_back(std::move(f));
}

CardFault MemoryCardStore::failing(Call call) const {
  return failOn == call ? fault : CardFault::None;
}

CardFault MemoryCardStore::open(CardPlace place) {
  // Recorded before the fault check, so failed calls are listed too, though they change nothing
  // else.
  calls.emplace_back(Call::Open, place);
  if (auto f = failing(Call::Open); f != CardFault::None) return f;
  isOpen = true;
  // The old bytes stay until truncate clears them.
  exists = true;
  return CardFault::None;
}

CardFault MemoryCardStore::truncate(CardPlace place) {
  calls.emplace_back(Call::Truncate, place);
  if (auto f = failing(Call::Truncate); f != CardFault::None) return f;
  bytes.clear();
  return CardFault::None;
}

CardFault MemoryCardStore::write(CardPlace place, std::span<const std::uint8_t> data) {
  calls.emplace_back(Call::Write, place);
  if (auto f = failing(Call::Write); f != CardFault::None) return f;
  bytes.append(data.begin(), data.end());
  ++writes;
  return CardFault::None;
}

CardFault MemoryCardStore::close(CardPlace place) {
  calls.emplace_back(Call::Close, place);
  // After a failed close the card still counts as open.
  if (auto f = failing(Call::Close); f != CardFault::None) return f;
  isOpen = false;
  return CardFault::None;
}

int FakeDraws::drawBelow(int n) {
  calls.push_back("below " + std::to_string(n));
  if (below.empty()) {
    ADD_FAILURE() << "no outcome queued for drawBelow(" << n << ")";
    return 0;
  }
  const int v = below.front();
  below.pop_front();
  // For n = 6 the values 0 to 5 pass; a wrong one fails the test but is still returned.
  EXPECT_TRUE(n <= 0 ? v == 0 : v >= 0 && v < n) << v << " is no outcome of drawBelow(" << n << ")";
  return v;
}

float FakeDraws::drawScaled(float x) {
  calls.push_back("scaled " + std::to_string(x));
  if (scaled.empty()) {
    ADD_FAILURE() << "no outcome queued for drawScaled";
    return 0;
  }
  const float u = scaled.front();
  scaled.pop_front();
  // A queued 0.25 with x = 8 gives 2.
  return static_cast<float>(static_cast<double>(u) * x);
}

void FakeDraws::oneTo(std::initializer_list<int> values) {
  // oneTo({1, 6}) queues 0 and 5.
  for (int v : values) below.push_back(v - 1);
}

std::string screenText(const Screen& screen) {
  int last = Screen::kOutputRows;
  while (last > 0 && screen.rowText(last).empty()) --last;
  std::string out;
  for (int r = 1; r <= last; ++r) out += screen.rowText(r) + "\n";
  return out;
}

std::string frameText(const Frame& f) {
  // Frame rows count from 0 and screen rows from 1, hence the different indexing from screenText.
  std::size_t last = Screen::kOutputRows;
  while (last > 0 && f.rows[last - 1].empty()) --last;
  std::string out;
  for (std::size_t r = 0; r < last; ++r) out += f.rows[r] + "\n";
  return out;
}

std::string FakeConsole::text() const { return screenText(console.screen()); }

}  // namespace zkp::testing
