#include "console/card_channel.h"

#include <gtest/gtest.h>

#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::MemoryCardStore;

TEST(CardChannelTest, FileIsEmptiedOnlyWhenTheFirstBlockIsWritten) {
  MemoryCardStore store;
  store.bytes = "an older and longer card";
  CardChannel ch(store);
  ASSERT_EQ(ch.open(), CardFault::None);
  ASSERT_EQ(ch.write("new"), CardFault::None);
  EXPECT_EQ(store.bytes, "an older and longer card");  // still buffered
  ASSERT_EQ(ch.close(), CardFault::None);
  EXPECT_EQ(store.bytes, "new");
  EXPECT_FALSE(store.isOpen);
}

TEST(CardChannelTest, ClosingWithNothingWrittenEmptiesTheFile) {
  MemoryCardStore store;
  store.bytes = "old";
  CardChannel ch(store);
  ch.open();
  ch.close();
  EXPECT_EQ(store.bytes, "");
}

TEST(CardChannelTest, WritesInBlocksOf512) {
  MemoryCardStore store;
  CardChannel ch(store);
  ch.open();
  ch.write(std::string(1100, 'x'));
  EXPECT_EQ(store.writes, 2);
  EXPECT_EQ(store.bytes.size(), 1024u);
  ch.close();
  EXPECT_EQ(store.writes, 3);
  EXPECT_EQ(store.bytes, std::string(1100, 'x'));
}

TEST(CardChannelTest, ColumnCountsPrintableBytesInEightBits) {
  MemoryCardStore store;
  CardChannel ch(store);
  ch.open();
  ch.write(std::string(255, 'a'));
  EXPECT_EQ(ch.column(), 255);
  ch.write("b");
  EXPECT_EQ(ch.column(), 0);
  ch.write("\x01\x0A\x1F");  // other control bytes leave it alone
  EXPECT_EQ(ch.column(), 0);
  ch.write("\xC3\xA9");  // both bytes of a UTF-8 character count
  EXPECT_EQ(ch.column(), 2);
  ch.write("\r");
  EXPECT_EQ(ch.column(), 0);
}

TEST(CardChannelTest, FaultsComeBackFromTheCallThatMetThem) {
  struct Case {
    MemoryCardStore::Call failOn;
    std::size_t bytes;
    bool atOpen, atWrite, atClose;
  } cases[] = {
      {MemoryCardStore::Call::Open, 10, true, false, false},
      {MemoryCardStore::Call::Write, 10, false, false, true},   // buffered till close
      {MemoryCardStore::Call::Write, 600, false, true, false},  // a full block
      {MemoryCardStore::Call::Truncate, 600, false, true, false},
      {MemoryCardStore::Call::Close, 10, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failOn));
    MemoryCardStore store;
    store.failOn = c.failOn;
    CardChannel ch(store);
    EXPECT_EQ(ch.open() != CardFault::None, c.atOpen);
    if (c.atOpen) continue;
    EXPECT_EQ(ch.write(std::string(c.bytes, 'z')) != CardFault::None, c.atWrite);
    if (c.atWrite) continue;
    EXPECT_EQ(ch.close() == CardFault::DiskFull, c.atClose);
  }
}

}  // namespace
}  // namespace zkp
