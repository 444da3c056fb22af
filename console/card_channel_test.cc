/*
 * Drives a CardChannel over a MemoryCardStore and checks both sides: the faults and column the
 * channel gives back, and the bytes and calls that reach the store. Much of it turns on when
 * buffered bytes move on, which is at a full block or at closing. Each test declares its store
 * before the channel, which holds a reference to it.
 */
#include "console/card_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::MemoryCardStore;
using Call = MemoryCardStore::Call;

// The place of the channel's calls where the place is not what is tested.
constexpr CardPlace kPlace = CardPlace::OpenCard;

// The old text is longer than the new, so a tail left by a missing truncation would show. Three
// bytes do not fill the buffer, so the store is first changed by close, which truncates and then
// writes.
TEST(CardChannelTest, FileIsEmptiedOnlyWhenTheFirstBlockIsWritten) {
  MemoryCardStore store;
  store.bytes = "an older and longer card";
  CardChannel ch(store);
  ASSERT_EQ(ch.open(kPlace), CardFault::None);
  ASSERT_EQ(ch.write(kPlace, "new"), CardFault::None);
  EXPECT_EQ(store.bytes, "an older and longer card");  // still buffered
  ASSERT_EQ(ch.close(kPlace), CardFault::None);
  EXPECT_EQ(store.bytes, "new");
  EXPECT_FALSE(store.isOpen);
}

// With an empty buffer and the file not yet emptied, close truncates directly instead of flushing.
TEST(CardChannelTest, ClosingWithNothingWrittenEmptiesTheFile) {
  MemoryCardStore store;
  store.bytes = "old";
  CardChannel ch(store);
  ch.open(kPlace);
  ch.close(kPlace);
  EXPECT_EQ(store.bytes, "");
}

// 1100 is 512 + 512 + 76: two blocks go out during write and the last 76 bytes at closing. Only
// the first flush truncates; doing so again would lose the earlier blocks.
TEST(CardChannelTest, WritesInBlocksOf512) {
  MemoryCardStore store;
  CardChannel ch(store);
  ch.open(kPlace);
  ch.write(kPlace, std::string(1100, 'x'));
  EXPECT_EQ(store.writes, 2);
  EXPECT_EQ(store.bytes.size(), 1024u);
  ch.close(kPlace);
  EXPECT_EQ(store.writes, 3);
  EXPECT_EQ(store.bytes, std::string(1100, 'x'));
}

// Buffered bytes go out under the place of the call that flushes them, so the rating's three bytes
// are written as CloseCard. The second opening is abandoned, which closes the store without
// truncating or writing.
TEST(CardChannelTest, EachStoreCallCarriesThePlaceOfTheChannelCallThatMadeIt) {
  MemoryCardStore store;
  CardChannel ch(store);
  ch.open(CardPlace::OpenCard);
  ch.write(CardPlace::WriteCardResult, std::string(CardChannel::kBufferSize, 'x'));  // a block
  ch.write(CardPlace::WriteCardRating, "3\r\n");                                     // buffered
  ch.close(CardPlace::CloseCard);
  ch.open(CardPlace::OpenCard);
  ch.abandon(CardPlace::WriteCardQuotedResult);
  EXPECT_EQ(store.calls, (std::vector<std::pair<Call, CardPlace>>{
                             {Call::Open, CardPlace::OpenCard},
                             {Call::Truncate, CardPlace::WriteCardResult},
                             {Call::Write, CardPlace::WriteCardResult},
                             {Call::Write, CardPlace::CloseCard},
                             {Call::Close, CardPlace::CloseCard},
                             {Call::Open, CardPlace::OpenCard},
                             {Call::Close, CardPlace::WriteCardQuotedResult},
                         }));
}

// The column follows the bytes given to write, whether or not they have left the buffer. Bytes are
// compared as unsigned, so 0xC3 and 0xA9 count as 32 or more.
TEST(CardChannelTest, ColumnCountsPrintableBytesInEightBits) {
  MemoryCardStore store;
  CardChannel ch(store);
  ch.open(kPlace);
  ch.write(kPlace, std::string(255, 'a'));
  EXPECT_EQ(ch.column(), 255);
  ch.write(kPlace, "b");
  EXPECT_EQ(ch.column(), 0);
  ch.write(kPlace, "\x01\x0A\x1F");  // other control bytes leave it alone
  EXPECT_EQ(ch.column(), 0);
  ch.write(kPlace, "\xC3\xA9");  // both bytes of a UTF-8 character count
  EXPECT_EQ(ch.column(), 2);
  ch.write(kPlace, "\r");
  EXPECT_EQ(ch.column(), 0);
}

// Each row makes one store call fail and says which channel call must report it. The truncation
// fails in write at 600 bytes because the first full block triggers it.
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
    EXPECT_EQ(ch.open(kPlace) != CardFault::None, c.atOpen);
    // A row stops at its expected fault, as the steps after it have no expectation of their own.
    if (c.atOpen) continue;
    EXPECT_EQ(ch.write(kPlace, std::string(c.bytes, 'z')) != CardFault::None, c.atWrite);
    if (c.atWrite) continue;
    // Close still closes the store after a failed flush, and must return the flush's fault rather
    // than the result of that closing.
    EXPECT_EQ(ch.close(kPlace) == CardFault::DiskFull, c.atClose);
  }
}

}  // namespace
}  // namespace zkp
