#include "replay/journal_format.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "console/char_width.h"
#include "console/concat.h"
#include "console/console.h"
#include "console/utf8.h"
#include "replay/key_names.h"

namespace zkp {
namespace {

constexpr std::string_view kMagic = "zkp-journal";
constexpr std::string_view kRosterWord = "roster ";
constexpr const char* kNotAnEvent =
    "not a journal event (a key, clock, session, back or fault line)";

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string codePointText(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// U+ and 4 to 6 hex digits, up to U+10FFFF.
std::optional<char32_t> parseCodePoint(std::string_view text) {
  if (!text.starts_with("U+") || text.size() < 6 || text.size() > 8) return std::nullopt;
  char32_t value = 0;
  for (char c : text.substr(2)) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    // Six digits reach 0xFFFFFF at most, so the value cannot overflow and one range check after
    // the loop is enough: U+110000 fails there.
    value = value * 16 + static_cast<char32_t>(digit);
  }
  if (value > 0x10FFFF) return std::nullopt;
  return value;
}

// A named key in the one spelling a journal writes ("<PgUp>", "<C-A>",
// "<Other>"); the case-free reading of key scripts is not enough here.
std::optional<Key> parseNamedKey(std::string_view text) {
  if (text == "<Other>") return Key::named(KeyName::Other);
  if (text.size() < 3 || !text.ends_with(">")) return std::nullopt;
  const std::string_view name = text.substr(1, text.size() - 2);
  const std::optional<Key> key = keyFromName(name);
  // Spelling the key again proves the form: "enter" may be read as the Enter key, but keyName
  // gives "Enter", which differs, so it is refused.
  if (!key || keyName(*key) != name) return std::nullopt;
  return key;
}

// A line number: digits, no sign, no leading zero; 0 for anything else.
int lineNumber(std::string_view text) {
  // Nine digits at most keep n within a 32-bit int (999999999). Refusing a leading zero also
  // refuses "0" itself, which leaves 0 free to mean failure.
  if (text.empty() || text.size() > 9 || text[0] == '0') return 0;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// In the order of CardStep, because stepName and parseFault cast between position and enumerator:
// Write is 2 and so is "write". A change to one must be made in the other.
constexpr std::string_view kStepNames[] = {"open", "empty", "write", "close"};
// parseFault knows a fault by its message and tries only these; one missing here could be written
// by journalEventLine but not read back.
constexpr CardFault kFaults[] = {CardFault::PermissionDenied, CardFault::PathFileAccess,
                                 CardFault::PathNotFound, CardFault::DiskFull, CardFault::DeviceIO};

std::string_view stepName(CardStep step) { return kStepNames[static_cast<std::size_t>(step)]; }

// "PLACE STEP MESSAGE": a card operation's name (letters only), a step, and
// one of the messages the game shows for a fault.
std::optional<JournalEvent> parseFault(std::string_view rest) {
  const std::size_t gap = rest.find(' ');
  if (gap == 0 || gap == std::string_view::npos) return std::nullopt;
  const std::string_view place = rest.substr(0, gap);
  for (char c : place) {
    if ((c < 'a' || c > 'z') && (c < 'A' || c > 'Z')) return std::nullopt;
  }
  rest = rest.substr(gap + 1);
  const std::size_t gap2 = rest.find(' ');
  if (gap2 == std::string_view::npos) return std::nullopt;
  std::optional<CardStep> step;
  for (std::size_t i = 0; i < std::size(kStepNames); ++i) {
    if (rest.substr(0, gap2) == kStepNames[i]) step = static_cast<CardStep>(i);
  }
  if (!step) return std::nullopt;
  // The rest of the line is the message, blanks and all: "openCard open Disk full" splits into
  // openCard, open and "Disk full". The comparison is exact, so "disk full" is refused.
  const std::string_view message = rest.substr(gap2 + 1);
  for (CardFault f : kFaults) {
    if (message == cardFaultMessage(f)) return JournalEvent::cardFault(f, place, *step);
  }
  return std::nullopt;
}

// Judges one line by itself; whether a back line names an earlier event is left to take(), which
// knows the line numbers. Key, clock and session lines leave their time in rest for the shared
// reading at the end, while back and fault lines have none and return early.
std::optional<JournalEvent> parseEvent(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view word = line.substr(0, space);
  std::string_view rest = line.substr(space + 1);
  JournalEvent event;
  if (word == "key") {
    const std::size_t gap = rest.find(' ');
    if (gap == std::string_view::npos) return std::nullopt;
    const std::optional<Key> key = parseJournalKey(rest.substr(gap + 1));
    if (!key) return std::nullopt;
    event.key = *key;
    rest = rest.substr(0, gap);
  } else if (word == "clock") {
    event.kind = JournalEvent::Kind::Clock;
  } else if (word == "session") {
    event.kind = JournalEvent::Kind::Session;
  } else if (word == "back") {
    event.kind = JournalEvent::Kind::Back;
    event.from = lineNumber(rest);
    if (event.from == 0) return std::nullopt;
    return event;
  } else if (word == "fault") {
    return parseFault(rest);
  } else {
    return std::nullopt;
  }
  const std::optional<TimeOfDay> time = parseTimeOfDay(rest);
  if (!time) return std::nullopt;
  event.time = *time;
  return event;
}

std::string settingText(const std::optional<ScriptClockSetting>& clock) {
  if (!clock) return "local";
  return clockSettingText(*clock);
}

// A carriage return is no part of any journal line: a journal whose line
// ends became CR LF (an editor, a transfer in text mode) is named as such
// rather than for what the carriage return spoils.
JournalError strayCarriageReturn(int line) {
  return JournalError{line,
                      "a stray carriage return (a journal's lines end in a line feed alone, "
                      "not CR LF)"};
}

// The header; an error for a foreign file or another version.
std::variant<JournalHeader, JournalError> parseHeader(std::string_view line) {
  const JournalError foreign{1, "not a zkp journal (its first line is no journal header)"};
  if (!line.starts_with(kMagic) || line.size() == kMagic.size() || line[kMagic.size()] != ' ') {
    return foreign;
  }
  const std::string_view rest = line.substr(kMagic.size() + 1);
  // Stopping at a carriage return as well lets a first line of "zkp-journal 1" and CR count as
  // version 1, so the carriage return is blamed and not the version.
  const std::string_view version = rest.substr(0, rest.find_first_of(" \r"));
  if (version != std::to_string(kJournalVersion)) {
    return JournalError{1, "journal version '" + std::string(version) +
                               "' is not known here (this zkp reads version " +
                               std::to_string(kJournalVersion) + ")"};
  }
  if (line.find('\r') != std::string_view::npos) return strayCarriageReturn(1);
  const std::string_view clock = rest.substr(version.size());
  JournalHeader header;
  if (clock == " clock local") return header;
  if (clock.starts_with(" clock ")) {
    const std::string_view setting = clock.substr(7);
    header.clock = parseClockSetting(setting);
    // The '+' is asked for separately, so a setting without its step is refused even if
    // parseClockSetting takes it.
    if (header.clock && setting.find('+') != std::string_view::npos) return header;
  }
  return JournalError{1, "the header's clock is neither 'local' nor HH:MM:SS.cc+STEP"};
}

}  // namespace

// A '<' would read as the start of a named key, so it leaves the switch and gets its name, "<lt>".
// A blank takes the code point form, U+0020. 'U' can stand as itself, since parseJournalKey looks
// for "U+" and not for the letter alone.
std::string journalKeyText(Key key) {
  switch (key.name) {
    case KeyName::Char:
      if (key.ch == U'<') break;
      if (key.ch != U' ' && isSingleCell(key.ch)) return encodeUtf8(std::u32string(1, key.ch));
      return codePointText(key.ch);
    case KeyName::Other: return "<Other>";
    default: break;
  }
  return concat({"<", keyName(key), ">"});
}

std::optional<Key> parseJournalKey(std::string_view text) {
  if (text.starts_with("<")) return parseNamedKey(text);
  if (text.starts_with("U+")) {
    if (const std::optional<char32_t> c = parseCodePoint(text)) return Key::character(*c);
  }
  // Otherwise one character, written as itself.
  if (!isValidUtf8(text)) return std::nullopt;
  const std::u32string chars = decodeUtf8(text);
  // Looser than what journalKeyText writes: a wide character standing as itself is read here,
  // though it is written as U+4E2D. An empty text has no characters and is refused.
  if (chars.size() != 1 || isControl(chars[0])) return std::nullopt;
  return Key::character(chars[0]);
}

std::string journalHeaderLine(const JournalHeader& header) {
  std::string lines = std::string(kMagic) + " " + std::to_string(kJournalVersion) + " clock " +
                      settingText(header.clock) + "\n";
  if (header.roster) {
    for (const RosterEntry& entry : header.roster->entries) {
      lines += concat({kRosterWord, rosterEntryLine(entry), "\n"});
    }
  }
  return lines;
}

// The event's own line number is not written; reading gives it anew. A fault's place must be one
// or more plain letters, or parseFault refuses the line.
std::string journalEventLine(const JournalEvent& event) {
  const std::string time = timeOfDayText(event.time);
  switch (event.kind) {
    case JournalEvent::Kind::Key: return "key " + time + " " + journalKeyText(event.key) + "\n";
    case JournalEvent::Kind::Clock: return "clock " + time + "\n";
    case JournalEvent::Kind::Session: return "session " + time + "\n";
    case JournalEvent::Kind::Back: return "back " + std::to_string(event.from) + "\n";
    case JournalEvent::Kind::Fault:
      return "fault " + event.place + " " + std::string(stepName(event.step)) + " " +
             std::string(cardFaultMessage(event.fault)) + "\n";
  }
  return "";
}

bool JournalParser::take(std::string_view line, bool ended) {
  if (error_) return false;
  // Cleared before the checks, so event() is empty after a header, roster or empty line and after
  // a failure, and never repeats the previous event.
  event_.reset();
  ++line_;
  const JournalError cutShort{line_, "the line is cut short: it has no line end"};
  if (line.size() > kMaxJournalLine) {
    error_ = JournalError{line_, "the line is too long to be a journal line (more than " +
                                     std::to_string(kMaxJournalLine) + " bytes)"};
    return false;
  }
  if (line_ == 1) {
    // The version comes first: another version may differ in anything.
    auto header = parseHeader(line);
    // A header error wins over a missing line end. Neither is marked torn, as a journal without
    // its first line has nothing left to read.
    if (auto* error = std::get_if<JournalError>(&header)) {
      error_ = *error;
    } else if (!ended) {
      error_ = cutShort;
    }
    if (error_) return false;
    header_ = std::get<JournalHeader>(header);
    return true;
  }
  if (!ended) {
    error_ = JournalError{line_, cutShort.message, true};
    return false;
  }
  // An empty line is torn (a write that reached the file as its line feed
  // alone) only where it is the last: what it is is known at the next line.
  if (emptyLine_ != 0) {
    error_ = JournalError{emptyLine_, kNotAnEvent};
    return false;
  }
  if (line.empty()) {
    emptyLine_ = line_;
    return true;
  }
  if (line.find('\r') != std::string_view::npos) {
    error_ = strayCarriageReturn(line_);
    return false;
  }
  if (line.starts_with(kRosterWord)) return takeRosterLine(line);
  if (!rosterEnded()) return false;
  std::optional<JournalEvent> event = parseEvent(line);
  if (!event) {
    error_ = JournalError{line_, kNotAnEvent};
    return false;
  }
  // The header and the roster are no events to take back.
  const int firstEvent = 2 + roster_.count();
  if (event->kind == JournalEvent::Kind::Back &&
      (event->from < firstEvent || event->from >= line_)) {
    error_ = JournalError{line_, "a back line must name an earlier event line"};
    return false;
  }
  event->line = line_;
  event_ = std::move(event);
  eventsBegun_ = true;
  return true;
}

// A wrestler of the roster, which stands right after the header: checked
// as a roster file's line is, and spelt the one way the journal writes it.
bool JournalParser::takeRosterLine(std::string_view line) {
  const std::string_view entry = line.substr(kRosterWord.size());
  std::optional<std::string> fault;
  if (eventsBegun_) {
    fault = "the roster stands right after the header, before any event";
  } else {
    fault = roster_.add(entry);
  }
  // After a successful add, count() is the 1-based number of the new entry. Writing that entry out
  // and comparing catches what add() accepts but the journal never writes, such as two blanks
  // before the name.
  if (!fault && rosterEntryLine(roster_.roster().entry(roster_.count())) != entry) {
    fault = "a roster line is 'roster', the star value and the name, one blank apart";
  }
  if (fault) {
    error_ = JournalError{line_, "a roster line that cannot be read: " + *fault};
    return false;
  }
  if (roster_.full()) header_.roster = roster_.roster();
  return true;
}

// The roster is whole or absent once the events begin; false, the error
// set, for one cut short.
bool JournalParser::rosterEnded() {
  if (roster_.count() == 0 || roster_.full()) return true;
  error_ = JournalError{line_, concat({"the roster ends after ", std::to_string(roster_.count()),
                                       " wrestlers; it needs ", std::to_string(Roster::kEntries)})};
  return false;
}

bool JournalParser::finish() {
  if (!error_ && line_ == 0)
    error_ = JournalError{1, "the journal is empty: it has no header line"};
  if (!error_ && emptyLine_ == 0) rosterEnded();
  if (!error_ && emptyLine_ != 0) error_ = JournalError{emptyLine_, "the last line is empty", true};
  return !error_;
}

std::variant<JournalText, JournalError> parseJournal(std::string_view bytes) {
  JournalParser parser;
  JournalText journal;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t end = bytes.find('\n', pos);
    // Without a line feed, end is npos and the huge count is cut to what is left. After a final
    // line feed pos equals the size, so no extra empty line is made.
    const std::string_view text = bytes.substr(pos, end - pos);
    pos = end == std::string_view::npos ? bytes.size() : end + 1;
    if (!parser.take(text, end != std::string_view::npos)) return *parser.error();
    if (parser.event()) journal.events.push_back(*parser.event());
  }
  if (!parser.finish()) return *parser.error();
  journal.header = parser.header();
  return journal;
}

std::optional<JournalError> JournalEvents::error() const { return std::nullopt; }

std::vector<JournalEvent> gameEvents(const JournalText& journal) {
  std::vector<JournalEvent> events;
  for (const JournalEvent& e : journal.events) {
    if (e.kind != JournalEvent::Kind::Back) {
      events.push_back(e);
      continue;
    }
    while (!events.empty() && events.back().line >= e.from) events.pop_back();
  }
  return events;
}

}  // namespace zkp
