/*
 * Pins down the exact bytes of the show card, driving the card operations against an in-memory
 * store instead of a disk. Each test opens a card, writes results and ratings in the order a show
 * would, closes it so that buffered output reaches the store, then compares the stored text. Most
 * cases turn on the comma separator, which pads to the next 14-column zone, and on the header line
 * staying open until the first later item that ends a line. The last test makes the store fail and
 * checks the error line on the screen.
 */
#include "show/card_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeConsole;
using testing::MemoryCardStore;

// The header of the first show of a game whose promoter is Ace.
const std::string kHeader = "ZKP Monday Blitz             0  0         Ace           ";

// GoogleTest builds a new fixture for each test, so every test starts with an unopened card and an
// empty screen.
class CardFileTest : public ::testing::Test {
 protected:
  Console& con() { return io.console; }
  // A live view of the store rather than a copy: it is complete only once the card is closed, and
  // it changes when a later show is written.
  const std::string& bytes() const { return io.card.bytes; }
  FakeConsole io;
};

// All six matches narrated, match 3 a table bout, in the order the bouts
// and the sequencer write them: 14 lines, 325 bytes.
TEST_F(CardFileTest, NarratedShowWithATableBoutGivesFourteenLines) {
  openCard(con(), "ZKP Monday Blitz", "Ace");
  writeCardResult(con(), "Brick Lowe", "KVX");
  writeCardRating(con(), 3);
  writeCardResult(con(), "Lon Tarry", "Dane Voss");
  writeCardRating(con(), 5);
  writeCardResult(con(), "Nightjar", "Marco Sledd");
  writeCardQuotedResult(con(), "Nightjar", "Marco Sledd");
  writeCardRating(con(), 2);
  writeCardResult(con(), "Axel Thornby", "Sgt Rampart");
  writeCardRating(con(), 6);
  writeCardResult(con(), "Neil Brackett", "Dirk Malvern");
  writeCardRating(con(), 1);
  writeCardResult(con(), "Rex Danforth", "Rory Vantassel");
  writeCardRating(con(), 1);
  closeCard(con(), 6);
  // The header adds no line of its own, as match 1's winner continues it: six results, six
  // ratings, one quoted line and the closing rating make 14.
  const std::string expected =
      "ZKP Monday Blitz             0  0         Ace           Brick Lowe     def KVX\r\n"
      " 3 \r\n"
      "Lon Tarry      def Dane Voss\r\n"
      " 5 \r\n"
      "Nightjar       def Marco Sledd\r\n"
      "\"Nightjar\",\" def \",\"Marco Sledd\"\r\n"
      " 2 \r\n"
      "Axel Thornby   def Sgt Rampart\r\n"
      " 6 \r\n"
      "Neil Brackett  def Dirk Malvern\r\n"
      " 1 \r\n"
      "Rex Danforth   def Rory Vantassel\r\n"
      " 1 \r\n"
      "rating =       6 \r\n";
  EXPECT_EQ(expected.size(), 325u);
  EXPECT_EQ(bytes(), expected);
  EXPECT_FALSE(io.card.isOpen);
  EXPECT_EQ(io.text(), "");  // nothing goes to the screen
}

TEST_F(CardFileTest, HeaderNamesPadToTheNextZone) {
  struct Case {
    const char* show;
    const char* promoter;
    std::string header;
  };
  // A name takes up whole zones, so the two numbers begin a zone and fill 6 of its 14 columns,
  // leaving 8 spaces before the promoter. An empty name still moves on a full zone, hence 14
  // spaces for it.
  const Case cases[] = {
      // 14 characters: a full zone of 14 spaces, the numbers from column 29.
      {"Saturday Smash", "Ace",
       "Saturday Smash" + std::string(14, ' ') + " 0  0 " + std::string(8, ' ') + "Ace" +
           std::string(11, ' ')},
      {"", "Ace",
       std::string(14, ' ') + " 0  0 " + std::string(8, ' ') + "Ace" + std::string(11, ' ')},
      {"ZKP Uproar", "",
       "ZKP Uproar" + std::string(4, ' ') + " 0  0 " + std::string(8, ' ') + std::string(14, ' ')},
  };
  for (const Case& c : cases) {
    FakeConsole fresh;
    openCard(fresh.console, c.show, c.promoter);
    writeCardRating(fresh.console, 4);
    // Closes through the console, not the card operation, so the bytes reach the store without a
    // show rating line after them.
    fresh.console.closeCard();
    EXPECT_EQ(fresh.card.bytes, c.header + " 4 \r\n") << '"' << c.show << '"';
  }
}

TEST_F(CardFileTest, WinnerNamesPadToTheNextZone) {
  struct Case {
    const char* winner;
    int spaces;
  };
  // A 14-character name fills its zone exactly and so skips the whole next one: 14 spaces. With 15
  // characters the name ends in the second zone, which runs to column 28: 13 spaces.
  const Case cases[] = {{"Rory Vantassel", 14}, {"The Iron Dynamo", 13}, {"KVX", 11}, {"", 14}};
  for (const Case& c : cases) {
    FakeConsole fresh;
    openCard(fresh.console, "ZKP Uproar", "Ace");
    // The rating ends the open header line, so the winner's name starts in column 1.
    writeCardRating(fresh.console, 0);
    writeCardResult(fresh.console, c.winner, "Nightjar");
    fresh.console.closeCard();
    const std::string line = std::string(c.winner) +
                             std::string(static_cast<std::size_t>(c.spaces), ' ') +
                             " def Nightjar\r\n";
    // Guards the subtraction below: on a shorter card the unsigned difference would wrap and
    // substr would throw instead of reporting a failed check.
    ASSERT_GE(fresh.card.bytes.size(), line.size());
    EXPECT_EQ(fresh.card.bytes.substr(fresh.card.bytes.size() - line.size()), line);
  }
}

// A match that writes no result line leaves its rating as the first item after the header, so " 2
// " lands there and ends that line. The next result then starts a line of its own.
TEST_F(CardFileTest, QuickFirstMatchPutsItsRatingOnTheHeaderLine) {
  openCard(con(), "ZKP Monday Blitz", "Ace");
  writeCardRating(con(), 2);
  writeCardResult(con(), "Lon Tarry", "Dane Voss");
  writeCardRating(con(), 7);
  closeCard(con(), 3.5f);
  EXPECT_EQ(bytes(),
            kHeader + " 2 \r\nLon Tarry      def Dane Voss\r\n 7 \r\nrating =       3.5 \r\n");
}

// The result's line end also closes the header line, so the quoted fields start in column 1 and
// are not padded to zones.
TEST_F(CardFileTest, TableBoutFirstPutsItsQuotedLineSecond) {
  openCard(con(), "ZKP Monday Blitz", "Ace");
  writeCardResult(con(), "KVX", "Brick Lowe");
  writeCardQuotedResult(con(), "KVX", "Brick Lowe");
  writeCardRating(con(), 4);
  closeCard(con(), 4.166667f);
  EXPECT_EQ(bytes(), kHeader + "KVX" + std::string(11, ' ') +
                         " def Brick Lowe\r\n"
                         "\"KVX\",\" def \",\"Brick Lowe\"\r\n"
                         " 4 \r\n"
                         "rating =       4.166667 \r\n");
}

// A card line has no width limit here: 281 characters come out without the wrap at column 80 that
// the screen applies.
TEST_F(CardFileTest, LongLinesAreWrittenWhole) {
  const std::string winner(150, 'W');
  const std::string loser(120, 'L');
  openCard(con(), "ZKP Uproar", "Ace");
  writeCardRating(con(), 1);
  writeCardResult(con(), winner, loser);
  closeCard(con(), 3);
  // 150 characters stand at column 150 in a zone starting at 141: 4 spaces.
  const std::string line = winner + "    " + " def " + loser + "\r\n";
  EXPECT_NE(bytes().find("\r\n" + line + "rating = "), std::string::npos);
}

TEST_F(CardFileTest, NextShowReplacesTheWholeCard) {
  openCard(con(), "ZKP Monday Blitz", "Ace");
  for (int k = 1; k <= 6; ++k) {
    writeCardResult(con(), std::string(100, 'x'), std::string(100, 'y'));
    writeCardRating(con(), 9);
  }
  closeCard(con(), 7);
  // Makes sure the first card is the longer one, 1419 bytes against 66 for the second; otherwise
  // leftover bytes of the old card could not show up in the comparison below.
  ASSERT_GT(bytes().size(), 1000u);
  openCard(con(), "ZKP Uproar", "Ace");
  writeCardRating(con(), 0);
  closeCard(con(), 3);
  EXPECT_EQ(bytes(), "ZKP Uproar" + std::string(4, ' ') + " 0  0 " + std::string(8, ' ') + "Ace" +
                         std::string(11, ' ') + " 0 \r\nrating =       3 \r\n");
}

// A card fault ends the run through the console, and its line names the
// card operation that met it.
TEST_F(CardFileTest, FaultLineNamesTheOperation) {
  using Op = std::function<void(Console&)>;
  struct Case {
    const char* place;
    MemoryCardStore::Call failOn;
    CardFault fault;
    const char* message;
    Op op;  // repeated until the buffer reaches the store
  };
  // Declared before the table because two of its lambdas capture this string by reference.
  const std::string big(300, 'N');
  const Case cases[] = {
      {"openCard", MemoryCardStore::Call::Open, CardFault::PathFileAccess, "Path/File access error",
       [](Console& c) { openCard(c, "ZKP Uproar", "Ace"); }},
      {"writeCardResult", MemoryCardStore::Call::Write, CardFault::DiskFull, "Disk full",
       [&](Console& c) { writeCardResult(c, big, "KVX"); }},
      {"writeCardQuotedResult", MemoryCardStore::Call::Write, CardFault::DeviceIO,
       "Device I/O error", [&](Console& c) { writeCardQuotedResult(c, big, "KVX"); }},
      {"writeCardRating", MemoryCardStore::Call::Truncate, CardFault::PermissionDenied,
       "Permission denied", [](Console& c) { writeCardRating(c, 5); }},
      {"closeCard", MemoryCardStore::Call::Write, CardFault::DiskFull, "Disk full",
       [](Console& c) { closeCard(c, 6); }},
      {"closeCard", MemoryCardStore::Call::Close, CardFault::PathNotFound, "Path not found",
       [](Console& c) { closeCard(c, 6); }},
  };
  for (const Case& c : cases) {
    FakeConsole fresh;
    // The one key that answers the prompt to return to the system.
    fresh.keyboard.type(U"k");
    // The fault is set only after the header is written, so a failing write may carry header bytes
    // still in the buffer, yet the message names the operation running at that moment. The open
    // case skips this step because its own operation does the opening.
    if (c.failOn != MemoryCardStore::Call::Open) openCard(fresh.console, "ZKP Uproar", "Ace");
    fresh.card.failOn = c.failOn;
    fresh.card.fault = c.fault;
    bool ended = false;
    try {
      // Small writes stay in the buffer at first: a rating is 5 bytes, so 200 passes offer about
      // 1000. The bound also stops the loop when no fault arises, and the check on ended then
      // fails.
      for (int i = 0; i < 200; ++i) c.op(fresh.console);
    } catch (const ProgramEnd&) {
      ended = true;
    }
    EXPECT_TRUE(ended) << c.place;
    // The screen holds the message, the operation and the prompt and nothing else, for example
    // "Disk full in writeCardResult".
    EXPECT_EQ(fresh.text(), "\n" + std::string(c.message) + " in " + c.place +
                                "\nHit any key to return to system\n");
    EXPECT_EQ(fresh.keyboard.taken, 1) << c.place;
  }
}

}  // namespace
}  // namespace zkp
