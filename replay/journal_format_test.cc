#include "replay/journal_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zkp {
namespace {

// Shows a key by its raw numbers, because the spelling a failed test would otherwise print may be
// the very thing that is wrong.
std::string describe(Key k) {
  return "Key{" + std::to_string(static_cast<int>(k.name)) + ", " +
         std::to_string(static_cast<unsigned>(k.ch)) + "}";
}

// Every key the keyboards can give: each named key, each control letter and
// function key, and characters of every sort.
std::vector<Key> everyKey() {
  std::vector<Key> keys;
  // Walks the enumerators by value, so a named key added between Enter and CtrlEnd is tested
  // without a change here, while one outside that range has to be pushed by hand as Other is.
  for (int n = static_cast<int>(KeyName::Enter); n <= static_cast<int>(KeyName::CtrlEnd); ++n) {
    keys.push_back(Key::named(static_cast<KeyName>(n)));
  }
  keys.push_back(Key::named(KeyName::Other));
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(Key::ctrl(c));
  for (int n = 1; n <= 12; ++n) keys.push_back(Key::function(n));
  // Chosen for the branches of journalKeyText: '<' collides with named keys, 'U' and '+' with the
  // code point form, and a blank with the gaps in a key line. The others include a no-break space,
  // a wide character, a combining accent, a zero-width space and the highest code point, which
  // needs all six digits.
  for (char32_t c : {U'A', U'z', U'0', U'<', U'>', U' ', U'U', U'+', U'~', U'é', U'\u00A0',
                     U'\u4E2D', U'\u0301', U'\u200B', U'\U0001F600', U'\U0010FFFF', U'\uFFFD'}) {
    keys.push_back(Key::character(c));
  }
  return keys;
}

TEST(JournalKeyTest, EveryKeyComesBackAsItselfFromOneWordOfText) {
  for (const Key key : everyKey()) {
    const std::string text = journalKeyText(key);
    EXPECT_FALSE(text.empty()) << describe(key);
    // A key line parts its fields with blanks, and take() refuses a carriage return anywhere in
    // it, so neither may turn up in a key's text.
    EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos) << text;
    const std::optional<Key> back = parseJournalKey(text);
    ASSERT_TRUE(back.has_value()) << describe(key) << " as " << text;
    EXPECT_EQ(*back, key) << text;
  }
}

// Fixes the spellings themselves; the round trip above would also pass if writer and reader agreed
// on different ones.
TEST(JournalKeyTest, KeysAreSpeltAsInKeyScripts) {
  const std::vector<std::pair<Key, std::string>> cases = {
      {Key::named(KeyName::Enter), "<Enter>"},
      {Key::named(KeyName::Backspace), "<BS>"},
      {Key::named(KeyName::PageDown), "<PgDn>"},
      {Key::named(KeyName::CtrlLeft), "<C-Left>"},
      {Key::named(KeyName::Other), "<Other>"},
      {Key::ctrl('C'), "<C-C>"},
      {Key::function(12), "<F12>"},
      {Key::character(U'<'), "<lt>"},
      {Key::character(U'a'), "a"},
      {Key::character(U'é'), "é"},
      // A blank, a wide and a zero-width character would not read as one.
      {Key::character(U' '), "U+0020"},
      {Key::character(U'\u4E2D'), "U+4E2D"},
      {Key::character(U'\u200B'), "U+200B"},
      {Key::character(U'\U0001F600'), "U+1F600"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(journalKeyText(key), text) << describe(key);
}

TEST(JournalKeyTest, RefusesWhatIsNoKey) {
  // The named forms fail for an unknown name, the wrong case or a missing '>'. "U+" and "U+12"
  // have too few digits, "U+1234567" has one too many, "U+00e9" has a small letter and "U+110000"
  // is one past the last code point. Tab, DEL and C2 85 (U+0085) are control characters, a lone C3
  // is unfinished UTF-8, and "AB" and the letter with a carriage return are two characters each.
  for (std::string_view text :
       {"",          "<Nope>", "<enter>", "<C-a>", "<C-1>",    "<F0>",   "<F13>",
        "<lt",       "<",      "AB",      "U+",    "U+12",     "U+00e9", "U+110000",
        "U+1234567", "\t",     "\x7f",    "\xC3",  "\xC2\x85", "a\r"}) {
    EXPECT_FALSE(parseJournalKey(text).has_value()) << "'" << text << "'";
  }
}

TEST(JournalFormatTest, WritesAndReadsTheHeaderAndEveryEvent) {
  JournalText journal;
  journal.header.clock = ScriptClockSetting{{12, 0, 0, 0}, 7};
  // The two ends of the day stand side by side, 23:59:59.99 and then 00:00:00.00: the parser does
  // not ask that times rise. The faults cover all four steps, and closeCard comes with two of
  // them, as place and step are read independently.
  journal.events = {
      {JournalEvent::Kind::Session, {12, 0, 0, 0}, {}},
      {JournalEvent::Kind::Key, {12, 0, 0, 7}, Key::character(U'A')},
      {JournalEvent::Kind::Key, {23, 59, 59, 99}, Key::named(KeyName::Enter)},
      {JournalEvent::Kind::Clock, {0, 0, 0, 0}, {}},
      JournalEvent::cardFault(CardFault::PathFileAccess, "openCard", CardStep::Open),
      JournalEvent::cardFault(CardFault::DiskFull, "writeCardRating", CardStep::Write),
      JournalEvent::cardFault(CardFault::PermissionDenied, "closeCard", CardStep::Empty),
      JournalEvent::cardFault(CardFault::DeviceIO, "closeCard", CardStep::Close),
  };
  std::string text = journalHeaderLine(journal.header);
  for (const JournalEvent& e : journal.events) text += journalEventLine(e);
  EXPECT_EQ(text,
            "zkp-journal 1 clock 12:00:00.00+7\n"
            "session 12:00:00.00\n"
            "key 12:00:00.07 A\n"
            "key 23:59:59.99 <Enter>\n"
            "clock 00:00:00.00\n"
            "fault openCard open Path/File access error\n"
            "fault writeCardRating write Disk full\n"
            "fault closeCard empty Permission denied\n"
            "fault closeCard close Device I/O error\n");
  const auto parsed = parseJournal(text);
  ASSERT_TRUE(std::holds_alternative<JournalText>(parsed))
      << std::get<JournalError>(parsed).message;
  const JournalText& back = std::get<JournalText>(parsed);
  EXPECT_EQ(back.header, journal.header);
  EXPECT_EQ(back.events, journal.events);

  EXPECT_EQ(journalHeaderLine(JournalHeader{}), "zkp-journal 1 clock local\n");
  const auto local = parseJournal("zkp-journal 1 clock local\n");
  ASSERT_TRUE(std::holds_alternative<JournalText>(local));
  EXPECT_FALSE(std::get<JournalText>(local).header.clock.has_value());
  EXPECT_TRUE(std::get<JournalText>(local).events.empty());
}

TEST(JournalFormatTest, BackLinesTakeBackTheEventsFromTheirLineOn) {
  const std::string text =
      "zkp-journal 1 clock local\n"  // 1
      "session 09:00:00.00\n"        // 2
      "key 09:00:01.00 5\n"          // 3
      "key 09:00:02.00 <Enter>\n"    // 4: the exit
      "back 3\n"                     // 5
      "session 10:00:00.00\n"        // 6
      "key 10:00:01.00 1\n";         // 7
  const auto parsed = parseJournal(text);
  ASSERT_TRUE(std::holds_alternative<JournalText>(parsed))
      << std::get<JournalError>(parsed).message;
  const JournalText& journal = std::get<JournalText>(parsed);
  // Seven lines less the header: parseJournal keeps the back line and the events it takes back,
  // and only gameEvents() drops them.
  ASSERT_EQ(journal.events.size(), 6u);
  EXPECT_EQ(journal.events[3], (JournalEvent{JournalEvent::Kind::Back, {}, {}, 3}));
  EXPECT_EQ(journalEventLine(journal.events[3]), "back 3\n");
  const std::vector<JournalEvent> game = gameEvents(journal);
  ASSERT_EQ(game.size(), 3u);
  EXPECT_EQ(game[0].line, 2);
  EXPECT_EQ(game[1].line, 6);
  EXPECT_EQ(game[2].line, 7);
  EXPECT_EQ(game[2].key, Key::character(U'1'));
}

// The game's own roster with entry 2's name changed, as a journal's lines.
Roster aRoster() {
  Roster roster = builtInRoster();
  // Index 1 here is entry(2) elsewhere, as entry() counts from 1. The accented name also puts
  // UTF-8 of more than one byte through the roster lines.
  roster.entries[1] = {"Kid Ñandú", 2};
  return roster;
}

// Builds the lines without rosterEntryLine, so that the expected text does not depend on the
// function journalHeaderLine uses.
std::string rosterLines(const Roster& roster) {
  std::string lines;
  for (const RosterEntry& e : roster.entries) {
    lines += "roster " + std::to_string(e.starValue) + " " + e.name + "\n";
  }
  return lines;
}

TEST(JournalFormatTest, TheRosterStandsAfterTheHeaderAndReadsBack) {
  JournalText journal;
  journal.header.roster = aRoster();
  journal.events = {{JournalEvent::Kind::Session, {12, 0, 0, 0}, {}},
                    {JournalEvent::Kind::Key, {12, 0, 0, 7}, Key::character(U'A')}};
  std::string text = journalHeaderLine(journal.header);
  EXPECT_EQ(text, "zkp-journal 1 clock local\n" + rosterLines(aRoster()));
  EXPECT_NE(text.find("\nroster 5 Brick Lowe\nroster 2 Kid Ñandú\n"), std::string::npos);
  text += "session 12:00:00.00\nkey 12:00:00.07 A\nback 27\n";
  const auto parsed = parseJournal(text);
  ASSERT_TRUE(std::holds_alternative<JournalText>(parsed))
      << std::get<JournalError>(parsed).message;
  const JournalText& back = std::get<JournalText>(parsed);
  EXPECT_EQ(back.header, journal.header);
  EXPECT_EQ(back.header.rosterPlayed().entry(2).name, "Kid Ñandú");
  ASSERT_EQ(back.events.size(), 3u);
  EXPECT_EQ(back.events[0].line, 27);
  // Without roster lines, the game's own.
  const auto plain = parseJournal("zkp-journal 1 clock local\nsession 12:00:00.00\n");
  ASSERT_TRUE(std::holds_alternative<JournalText>(plain));
  EXPECT_FALSE(std::get<JournalText>(plain).header.roster.has_value());
  // Compares addresses: without roster lines rosterPlayed() has to return the built-in roster
  // itself and not a copy.
  EXPECT_EQ(&std::get<JournalText>(plain).header.rosterPlayed(), &builtInRoster());
}

struct BadJournal {
  std::string bytes;
  int line;
  std::string_view message;  // a part of the message
  bool torn = false;         // dropping the line would mend it
};

TEST(JournalFormatTest, NamesTheLineThatIsNotAJournal) {
  const std::string head = "zkp-journal 1 clock local\n";
  const std::string key = "key 12:00:00.00 A\n";
  const std::string roster = rosterLines(builtInRoster());
  const std::vector<BadJournal> cases = {
      {"", 1, "empty"},
      {"ZKP Monday Blitz\n", 1, "not a zkp journal"},
      {"zkp-journal\n", 1, "not a zkp journal"},
      {"zkp-journal 2 clock local\n" + key, 1, "version '2'"},
      {"zkp-journal 2 whatever comes next", 1, "version '2'"},
      {"zkp-journal 1\n", 1, "clock"},
      {"zkp-journal 1 clock noon\n", 1, "clock"},
      {"zkp-journal 1 clock 12:00:00.00\n", 1, "clock"},
      {"zkp-journal 1 clock local", 1, "cut short"},
      {head + key + "key 12:00:00.07 <Ent", 3, "cut short", true},
      {head + key + "clock 12:00:00.07", 3, "cut short", true},
      // An empty line is torn as the last line only.
      {head + "\n", 2, "the last line is empty", true},
      {head + key + "\n", 3, "the last line is empty", true},
      {head + "\n" + key, 2, "not a journal event"},
      {head + "\n\n", 2, "not a journal event"},
      // CR LF line ends are named, after the version and wherever they are.
      {"zkp-journal 1 clock local\r\n" + key, 1, "a stray carriage return"},
      {"zkp-journal 1\r\n", 1, "a stray carriage return"},
      {"zkp-journal 2 clock local\r\n", 1, "version '2'"},
      {"ZKP Monday Blitz\r\n", 1, "not a zkp journal"},
      {head + key + "clock 12:00:00.00\r\n", 3, "a stray carriage return"},
      {head + "key 12:00:00.00 A\rB\n", 2, "a stray carriage return"},
      {head + "fault openCard open Disk full\r\n", 2, "a stray carriage return"},
      {head + "tick 12:00:00.00\n", 2, "not a journal event"},
      {head + "key 12:00:00.00\n", 2, "not a journal event"},
      {head + "key 12:00:00.00 \n", 2, "not a journal event"},
      {head + "key 12:00:00.00 A B\n", 2, "not a journal event"},
      {head + "key 12:00:00.00 <Nope>\n", 2, "not a journal event"},
      {head + "key 25:00:00.00 A\n", 2, "not a journal event"},
      {head + key + "clock 12:00:00.00+7\n", 3, "not a journal event"},
      {head + key + "clock  12:00:00.00\n", 3, "not a journal event"},
      {head + key + "session\n", 3, "not a journal event"},
      {head + key + "back\n", 3, "not a journal event"},
      {head + key + "back 02\n", 3, "not a journal event"},
      {head + key + "back -2\n", 3, "not a journal event"},
      {head + key + "back 3\n", 3, "an earlier event line"},
      {head + key + "back 1\n", 3, "an earlier event line"},
      {head + "fault openCard open\n", 2, "not a journal event"},
      {head + "fault openCard open \n", 2, "not a journal event"},
      {head + "fault openCard shut Disk full\n", 2, "not a journal event"},
      {head + "fault openCard open Disk ful\n", 2, "not a journal event"},
      {head + "fault openCard open disk full\n", 2, "not a journal event"},
      {head + "fault open-Card open Disk full\n", 2, "not a journal event"},
      {head + "fault  open Disk full\n", 2, "not a journal event"},
      // A damaged roster is refused as a roster file is, at its line.
      {head + roster.substr(0, roster.find("roster 4 Espectro")) + key, 26,
       "the roster ends after 24 wrestlers; it needs 25"},
      {head + roster.substr(0, roster.find("roster 4 Espectro")), 25,
       "the roster ends after 24 wrestlers"},
      {head + "roster 5 Brick Lowe\n", 2, "the roster ends after 1 wrestlers"},
      {head + roster + "roster 3 Extra\n", 27, "a wrestler too many"},
      {head + key + roster, 3, "the roster stands right after the header"},
      {head + "roster 6 Brick Lowe\n", 2, "the star value 6 is not 1 to 5"},
      {head + "roster 5 Brick Lowe\nroster 4 Brick Lowe\n", 3, "already the name of entry 1"},
      {head + "roster 5 " + std::string(17, 'x') + "\n", 2, "17 characters long"},
      {head + "roster 5 Jos\xC3\n", 2, "not valid UTF-8"},
      {head + "roster 5 Tab\tbed\n", 2, "does not take one cell"},
      {head + "roster 5  Brick Lowe\n", 2, "one blank apart"},
      {head + "roster 5 Brick Lowe \n", 2, "one blank apart"},
      {head + "roster  5 Brick Lowe\n", 2, "one blank apart"},
      {head + "roster 5\n", 2, "no name"},
      {head + "roster\n", 2, "not a journal event"},
      {head + roster + key + "back 26\n", 28, "an earlier event line"},
      {head + roster.substr(0, 40), 4, "cut short", true},
  };
  for (const BadJournal& c : cases) {
    const auto parsed = parseJournal(c.bytes);
    // A journal wrongly accepted ends the whole test here, as there is no error to look at; the
    // checks below let the remaining cases run.
    ASSERT_TRUE(std::holds_alternative<JournalError>(parsed)) << c.bytes;
    const JournalError& e = std::get<JournalError>(parsed);
    EXPECT_EQ(e.line, c.line) << c.bytes;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << c.bytes << " gave " << e.message;
    // Compared for every case, so one that leaves torn out also proves that its error does not
    // offer dropping the line as a cure.
    EXPECT_EQ(e.torn, c.torn) << c.bytes;
  }
}

}  // namespace
}  // namespace zkp
