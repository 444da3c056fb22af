#include "replay/journal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/console.h"
#include "replay/journal_card_store.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeClock;
using testing::FakeKeyboard;
using Kind = JournalEvent::Kind;

JournalEvent keyAt(TimeOfDay t, Key k) { return {Kind::Key, t, k}; }
JournalEvent readingAt(TimeOfDay t) { return {Kind::Clock, t, {}}; }
JournalEvent sessionAt(TimeOfDay t) { return {Kind::Session, t, {}}; }

class ListRecorder : public JournalRecorder {
 public:
  bool record(const JournalEvent& event) override {
    if (failAt == static_cast<int>(events.size())) return false;
    events.push_back(event);
    return true;
  }
  std::vector<JournalEvent> events;
  int failAt = -1;  // the number of events after which recording fails
};

class ListListener : public LiveListener {
 public:
  void goneLive(bool inWait) override { calls.push_back(inWait); }
  std::vector<bool> calls;
};

// A session over fakes: `replay` first, then the live keys of `typed`.
struct Rig {
  explicit Rig(std::vector<JournalEvent> replay, std::u32string_view typed = U"", bool live = true,
               int takeBackFrom = 0)
      : keys(typed) {
    // Numbered as in a file: the header is line 1.
    for (std::size_t i = 0; i < replay.size(); ++i) replay[i].line = static_cast<int>(i) + 2;
    JournalSession::Setup setup;
    events.emplace(JournalHeader{}, std::move(replay));
    setup.replay = &*events;
    setup.journalled = true;
    if (live) {
      setup.liveKeys = &keys;
      setup.liveClock = &clock;
    }
    setup.recorder = &recorder;
    setup.takeBackFrom = takeBackFrom;
    session.emplace(setup);
    session->addListener(listener);
  }
  Key next() { return session->keyboard().next(); }
  TimeOfDay now() { return session->clock().now(); }

  FakeKeyboard keys;
  FakeClock clock{{18, 0, 0, 0}};
  ListRecorder recorder;
  ListListener listener;
  std::optional<JournalEventList> events;
  std::optional<JournalSession> session;
};

TEST(JournalSessionTest, LiveRunRecordsEachKeyWithItsTimeAndEachReading) {
  Rig rig({}, U"Ab");
  rig.clock.sequence = {{18, 0, 0, 0}, {18, 0, 1, 5}, {18, 0, 1, 5}, {18, 0, 2, 50}};
  EXPECT_EQ(rig.next(), Key::character(U'A'));
  EXPECT_EQ(rig.now().hundredths, 5);
  EXPECT_EQ(rig.next(), Key::character(U'b'));
  EXPECT_EQ(rig.next(), Key::none());  // the keys ran out: nothing to record
  EXPECT_EQ(rig.recorder.events,
            (std::vector<JournalEvent>{
                sessionAt({18, 0, 0, 0}), keyAt({18, 0, 1, 5}, Key::character(U'A')),
                readingAt({18, 0, 1, 5}), keyAt({18, 0, 2, 50}, Key::character(U'b'))}));
  EXPECT_EQ(rig.listener.calls, std::vector<bool>{true});
  rig.session->gameEnded();
  EXPECT_FALSE(rig.session->error().has_value());
}

TEST(JournalSessionTest, ReplaysWithoutTheRealClockThenGoesOnLiveInTheWait) {
  Rig rig({sessionAt({9, 0, 0, 0}), keyAt({9, 0, 1, 0}, Key::character(U'A')),
           readingAt({9, 0, 1, 0}), keyAt({9, 0, 2, 0}, Key::named(KeyName::Enter))},
          U"C");
  EXPECT_EQ(rig.next(), Key::character(U'A'));
  EXPECT_TRUE(JournalEvent::sameTime(rig.now(), {9, 0, 1, 0}));
  EXPECT_EQ(rig.next(), Key::named(KeyName::Enter));
  EXPECT_EQ(rig.clock.readings, 0);
  EXPECT_TRUE(rig.recorder.events.empty());
  EXPECT_FALSE(rig.session->live());

  EXPECT_EQ(rig.next(), Key::character(U'C'));
  EXPECT_TRUE(rig.session->live());
  EXPECT_EQ(rig.listener.calls, std::vector<bool>{true});
  EXPECT_EQ(rig.recorder.events,
            (std::vector<JournalEvent>{sessionAt({18, 0, 0, 0}),
                                       keyAt({18, 0, 0, 0}, Key::character(U'C'))}));
}

TEST(JournalSessionTest, AJournalCutAmongDrawsGoesOnLiveOutsideAWait) {
  Rig rig({keyAt({9, 0, 1, 0}, Key::character(U'A')), readingAt({9, 0, 1, 0})});
  rig.next();
  rig.now();
  EXPECT_TRUE(JournalEvent::sameTime(rig.now(), {18, 0, 0, 0}));
  EXPECT_EQ(rig.listener.calls, std::vector<bool>{false});
  EXPECT_EQ(rig.recorder.events,
            (std::vector<JournalEvent>{sessionAt({18, 0, 0, 0}), readingAt({18, 0, 0, 0})}));
}

// What the game asks for next.
enum class Ask { Key, Reading, End };

struct Misfit {
  std::vector<JournalEvent> journal;
  std::vector<Ask> asks;  // the last one meets the misfit
  int line;
  std::string_view message;
};

TEST(JournalSessionTest, AnEventThatDoesNotFitEndsTheRunWithItsLine) {
  const JournalEvent key = keyAt({9, 0, 0, 0}, Key::character(U'A'));
  const JournalEvent reading = readingAt({9, 0, 0, 0});
  const std::vector<Misfit> cases = {
      {{reading}, {Ask::Key}, 2, "waits for a key here, but the journal has a clock reading"},
      {{key, key}, {Ask::Key, Ask::Reading}, 3, "reads the clock here, but the journal has a key"},
      {{sessionAt({9, 0, 0, 0}), key, reading}, {Ask::Key, Ask::Key}, 4, "waits for a key"},
      {{key, reading, key}, {Ask::Key, Ask::Reading, Ask::End}, 4, "goes on after the game"},
      {{key, sessionAt({9, 0, 0, 0}), key}, {Ask::Key, Ask::End}, 4, "goes on after the game"},
  };
  for (const Misfit& c : cases) {
    Rig rig(c.journal, U"live keys");
    for (std::size_t i = 0; i < c.asks.size(); ++i) {
      const bool last = i + 1 == c.asks.size();
      if (c.asks[i] == Ask::Key) {
        EXPECT_EQ(!rig.next().isNone(), !last);
      } else if (c.asks[i] == Ask::Reading) {
        if (last) {
          EXPECT_THROW(rig.now(), ProgramEnd);
        } else {
          rig.now();
        }
      } else {
        rig.session->gameEnded();
      }
    }
    ASSERT_TRUE(rig.session->error().has_value()) << c.message;
    EXPECT_EQ(rig.session->error()->line, c.line) << c.message;
    EXPECT_NE(rig.session->error()->message.find(c.message), std::string::npos)
        << rig.session->error()->message;
    // Nothing goes live after a misfit: no event recorded, no key taken.
    EXPECT_EQ(rig.next(), Key::none());
    EXPECT_THROW(rig.now(), ProgramEnd);
    EXPECT_TRUE(rig.recorder.events.empty());
    EXPECT_TRUE(rig.listener.calls.empty());
    EXPECT_EQ(rig.keys.taken, 0);
  }
}

TEST(JournalSessionTest, AReplayOnItsOwnEndsWhereTheJournalEnds) {
  Rig atKey({keyAt({9, 0, 0, 0}, Key::character(U'A')), readingAt({9, 0, 0, 0})}, U"", false);
  EXPECT_EQ(atKey.next(), Key::character(U'A'));
  atKey.now();
  EXPECT_EQ(atKey.next(), Key::none());
  EXPECT_EQ(atKey.next(), Key::none());  // asked again by the closing of the game
  atKey.session->gameEnded();
  EXPECT_FALSE(atKey.session->error().has_value());

  // Cut among draws: the run ends there too, with no error.
  Rig atReading({keyAt({9, 0, 0, 0}, Key::character(U'A'))}, U"", false);
  atReading.next();
  EXPECT_THROW(atReading.now(), ProgramEnd);
  atReading.session->gameEnded();
  EXPECT_FALSE(atReading.session->error().has_value());
  EXPECT_TRUE(atReading.listener.calls.empty());
}

class ListPacer : public Pacer {
 public:
  bool waitUntil(double seconds) override {
    times.push_back(seconds);
    return static_cast<int>(times.size()) != stopAt;
  }
  std::vector<double> times;
  int stopAt = -1;
};

TEST(JournalSessionTest, PacesEachKeyByItsGapWithinItsSessionAndCanBeStopped) {
  const Key k = Key::character(U'k');
  JournalSession::Setup setup;
  setup.journalled = true;
  JournalEventList events(JournalHeader{},
                          {
                              sessionAt({12, 0, 0, 0}),
                              keyAt({12, 0, 1, 50}, k),
                              readingAt({12, 0, 2, 0}),
                              keyAt({12, 0, 3, 0}, k),
                              sessionAt({23, 59, 59, 0}),  // resumed later that day
                              keyAt({23, 59, 59, 25}, k),
                              keyAt({0, 0, 1, 0}, k),   // past midnight
                              keyAt({0, 0, 0, 50}, k),  // a clock set back: no time passes
                              keyAt({0, 0, 0, 60}, k),
                              keyAt({0, 0, 0, 70}, k),
                          });
  setup.replay = &events;
  ListPacer pacer;
  pacer.stopAt = 7;
  setup.pacer = &pacer;
  JournalSession session(setup);
  int given = 0;
  while (!session.keyboard().next().isNone()) {
    ++given;
    if (given == 1) session.clock().now();
  }
  EXPECT_EQ(given, 6);
  const std::vector<double> expected = {1.5, 3.0, 3.25, 5.0, 5.0, 5.1, 5.2};
  ASSERT_EQ(pacer.times.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(pacer.times[i], expected[i], 1e-9) << i;
  }
  // The player stopped it: the rest of the journal is no error.
  session.gameEnded();
  EXPECT_FALSE(session.error().has_value());
}

TEST(JournalSessionTest, AnEventThatCannotBeRecordedEndsTheRun) {
  Rig rig({}, U"abc");
  rig.recorder.failAt = 2;  // the session line and one key go in
  EXPECT_EQ(rig.next(), Key::character(U'a'));
  EXPECT_EQ(rig.next(), Key::none());
  EXPECT_TRUE(rig.session->recordingFailed());
  EXPECT_THROW(rig.now(), ProgramEnd);
  EXPECT_EQ(rig.next(), Key::none());
  EXPECT_EQ(rig.keys.taken, 2);  // the key that could not be kept is lost, no other
}

// A game that ends by itself within the journal is to go back to the wait
// in which it ended: the hub's answer that chose the exit, or the answer in
// which a break came rather than the closing key wait after it.
TEST(JournalSessionTest, AGameThatEndedWithinTheJournalKnowsTheWaitItEndedIn) {
  const Key k = Key::character(U'k');
  const TimeOfDay t{9, 0, 0, 0};
  Rig exited({keyAt(t, k), readingAt(t), keyAt(t, k), keyAt(t, k)});
  exited.session->waitBegins(false);
  exited.next();
  exited.now();
  exited.session->waitBegins(false);  // an answer of two keys
  exited.next();
  exited.next();
  exited.session->gameEnded();
  EXPECT_EQ(exited.session->endingWait(), 4);  // the line of the third event
  EXPECT_FALSE(exited.session->error().has_value());

  Rig broken({keyAt(t, k), keyAt(t, Key::ctrl('C')), keyAt(t, k)});
  broken.session->waitBegins(false);
  broken.next();
  broken.next();
  broken.session->keyboard().discardTypeAhead();  // the closing key wait
  broken.session->waitBegins(false);
  broken.next();
  broken.session->gameEnded();
  EXPECT_EQ(broken.session->endingWait(), 2);

  // A game that asked for more than the journal holds has not ended.
  Rig cut({keyAt(t, k)}, U"x");
  cut.session->waitBegins(false);
  cut.next();
  cut.next();
  cut.session->gameEnded();
  EXPECT_FALSE(cut.session->endingWait().has_value());
}

// A card-file fault is an event: recorded live where it came, given back
// by a replay to the same step of the same operation, and a game that ended
// with one goes back to the last answer before the show's card was opened.
TEST(JournalSessionTest, CardFaultsAreRecordedAndReplayedWhereTheyCame) {
  const Key k = Key::character(U'k');
  const TimeOfDay t{9, 0, 0, 0};
  const JournalEvent full =
      JournalEvent::cardFault(CardFault::DiskFull, "closeCard", CardStep::Write);

  Rig live({}, U"k");
  live.next();
  live.session->cardFaulted("closeCard", CardStep::Write, CardFault::DiskFull);
  ASSERT_EQ(live.recorder.events.size(), 3u);
  EXPECT_EQ(live.recorder.events[2], full);

  Rig replay({keyAt(t, k), keyAt(t, k), keyAt(t, k), full, keyAt(t, k)});
  replay.session->waitBegins(true);
  replay.next();
  replay.session->waitBegins(false);
  replay.next();
  EXPECT_EQ(replay.session->replayedFault("openCard", CardStep::Open), std::nullopt);
  replay.session->waitBegins(false);  // a key wait within the show
  replay.next();
  // Another step, or another operation, is not the fault's.
  EXPECT_EQ(replay.session->replayedFault("closeCard", CardStep::Empty), std::nullopt);
  EXPECT_EQ(replay.session->replayedFault("writeCardRating", CardStep::Write), std::nullopt);
  EXPECT_EQ(replay.session->replayedFault("closeCard", CardStep::Write), CardFault::DiskFull);
  replay.session->keyboard().discardTypeAhead();
  replay.session->waitBegins(false);
  EXPECT_EQ(replay.next(), k);  // the closing key wait's key
  // The journal's end after a replayed fault is the game's end, not live.
  EXPECT_EQ(replay.next(), Key::none());
  EXPECT_TRUE(replay.listener.calls.empty());
  replay.session->gameEnded();
  EXPECT_FALSE(replay.session->error().has_value());
  EXPECT_EQ(replay.session->endingWait(), 2);
}

TEST(JournalSessionTest, AFaultThatDoesNotFitTheJournalIsAnError) {
  const Key k = Key::character(U'k');
  const TimeOfDay t{9, 0, 0, 0};
  // A fault in the journal where the game waits for a key.
  Rig early({JournalEvent::cardFault(CardFault::DiskFull, "openCard", CardStep::Open)});
  EXPECT_EQ(early.next(), Key::none());
  ASSERT_TRUE(early.session->error().has_value());
  EXPECT_EQ(early.session->error()->line, 2);
  EXPECT_EQ(early.session->error()->message,
            "the game waits for a key here, but the journal has a card-file fault");

  // The file failing now where the journal has no fault.
  Rig now({keyAt(t, k), keyAt(t, k)}, U"", false);
  now.next();
  now.session->cardFaulted("openCard", CardStep::Open, CardFault::PathFileAccess);
  ASSERT_TRUE(now.session->error().has_value());
  EXPECT_EQ(now.session->error()->line, 3);
  EXPECT_EQ(now.session->error()->message,
            "the card file fails here (Path/File access error in openCard), but the journal "
            "has no such fault");
  EXPECT_TRUE(now.recorder.events.empty());
}

TEST(JournalSessionTest, GoingBackRecordsTheTakeBackBeforeTheSession) {
  Rig rig({keyAt({9, 0, 0, 0}, Key::character(U'5'))}, U"1", true, 3);
  rig.next();
  rig.next();
  ASSERT_EQ(rig.recorder.events.size(), 3u);
  EXPECT_EQ(rig.recorder.events[0], (JournalEvent{Kind::Back, {}, {}, 3}));
  EXPECT_EQ(rig.recorder.events[1].kind, Kind::Session);
}

TEST(JournalSessionTest, TypeAheadIsDiscardedOnlyWhenLive) {
  Rig rig({keyAt({9, 0, 0, 0}, Key::character(U'A'))}, U"B");
  rig.next();
  rig.session->keyboard().discardTypeAhead();
  EXPECT_EQ(rig.keys.discards, 0);
  rig.next();
  rig.session->keyboard().discardTypeAhead();
  EXPECT_EQ(rig.keys.discards, 1);
}

TEST(JournalCardStoreTest, AFaultIsKeptAndReplayedWithTheOperationAndStepOfItsCall) {
  const std::uint8_t byte = 'x';
  const std::span<const std::uint8_t> bytes(&byte, 1);
  const JournalEvent fault =
      JournalEvent::cardFault(CardFault::DiskFull, "writeCardRating", CardStep::Write);

  Rig live({});
  testing::MemoryCardStore failing;
  failing.failOn = testing::MemoryCardStore::Call::Write;
  JournalCardStore card(failing, *live.session);
  EXPECT_EQ(card.open(CardPlace::OpenCard), CardFault::None);
  EXPECT_EQ(card.write(CardPlace::WriteCardRating, bytes), CardFault::DiskFull);
  ASSERT_FALSE(live.recorder.events.empty());
  EXPECT_EQ(live.recorder.events.back(), fault);

  // Replayed over a sound file: the fault comes to that step of that
  // operation, not to a write of another.
  Rig replay({fault}, U"", false);
  testing::MemoryCardStore sound;
  JournalCardStore again(sound, *replay.session);
  EXPECT_EQ(again.open(CardPlace::OpenCard), CardFault::None);
  EXPECT_EQ(again.write(CardPlace::WriteCardResult, bytes), CardFault::None);
  EXPECT_EQ(again.write(CardPlace::WriteCardRating, bytes), CardFault::DiskFull);
  EXPECT_EQ(sound.bytes, "x");
}

}  // namespace
}  // namespace zkp
