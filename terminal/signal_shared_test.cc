#include "terminal/signal_shared.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstddef>
#include <string>

namespace zkp::terminal_signals {
namespace {

struct Text {
  std::size_t size = 0;
  char bytes[64];
};

SignalShared<Text> shared;
Text seen;  // what the handler read, the last time it ran

extern "C" void readShared(int) {
  const Text& t = shared.current();
  seen.size = t.size;
  for (std::size_t i = 0; i < sizeof t.bytes; ++i) seen.bytes[i] = t.bytes[i];
}

std::string textOf(const Text& t) { return std::string(t.bytes, t.size); }

void fill(Text& t, char c, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) t.bytes[i] = c;
}

// raise() runs the handler before it returns: a signal that comes in the
// middle of a change, at a chosen place.
class SignalSharedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction action {};
    action.sa_handler = readShared;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before_), 0);
    shared.update([](Text& t) {
      fill(t, 'a', 0, sizeof t.bytes);
      t.size = 10;
    });
  }
  void TearDown() override { sigaction(SIGUSR1, &before_, nullptr); }

  static std::string seenNow() {
    raise(SIGUSR1);
    return textOf(seen);
  }

 private:
  struct sigaction before_ {};
};

TEST_F(SignalSharedTest, AHandlerInTheMiddleOfAChangeSeesAllOfTheOldValue) {
  const std::string old(10, 'a');
  const std::string longer(40, 'b');
  std::string during[3];
  shared.update([&](Text& t) {
    during[0] = seenNow();
    t.size = 40;  // the size first, before its bytes
    during[1] = seenNow();
    fill(t, 'b', 0, 40);
    during[2] = seenNow();
  });
  for (const std::string& s : during) EXPECT_EQ(s, old);
  EXPECT_EQ(seenNow(), longer);
  EXPECT_EQ(textOf(shared.current()), longer);

  // The next change writes the other copy: the one just published stays.
  shared.update([&](Text& t) {
    fill(t, 'c', 0, 5);
    t.size = 5;
    during[0] = seenNow();
  });
  EXPECT_EQ(during[0], longer);
  EXPECT_EQ(seenNow(), "ccccc");
}

TEST_F(SignalSharedTest, AChangeStartsFromTheValueLastPublished) {
  shared.update([](Text& t) { t.size = 3; });
  shared.update([](Text& t) { t.bytes[1] = 'x'; });
  shared.update([](Text& t) { t.size = 4; });
  EXPECT_EQ(seenNow(), "axaa");
}

}  // namespace
}  // namespace zkp::terminal_signals
