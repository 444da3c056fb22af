/*
 * Tests the reading of the command line with tables of argument lists and the result each must
 * give. The general good and bad cases go through parse, which runs readCommandLine, so the
 * parser's faults and those of the mode check are tested in the same form. The roster and almanac
 * tests at the end call parseOptions directly, without the choice of a mode. Good results are
 * compared as whole Options values and errors by a part of their text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/modes.h"

namespace zkp {
namespace {

// The command line read and checked against its mode, as the program reads
// it.
std::variant<Options, std::string> parse(const std::vector<std::string_view>& args) {
  // Drops the chosen mode and flattens the result to options or an error, so that the case tables
  // need not know about Invocation.
  auto read = readCommandLine(args);
  if (auto* error = std::get_if<std::string>(&read)) return *error;
  return std::get<Invocation>(read).options;
}

// The brackets make an empty argument visible in a failure message: "--clock" followed by an empty
// word prints as "[--clock] [] ".
std::string describe(const std::vector<std::string_view>& args) {
  std::string out;
  for (auto a : args) out += "[" + std::string(a) + "] ";
  return out;
}

Options scriptOnly(std::string path) {
  Options o;
  o.scriptPath = std::move(path);
  return o;
}

// The arguments are views, so they must refer to text that outlives the table. The string literals
// used here do; a temporary std::string would not.
struct GoodCase {
  std::vector<std::string_view> args;
  Options options;
};

// The comparison covers every field of Options, so an option that sets its own field but disturbs
// another one fails as well. The expected values are built first, each from a default Options with
// only the named fields changed.
TEST(CommandLineTest, ReadsEveryOptionInBothForms) {
  Options all;
  all.scriptPath = "keys.txt";
  all.framesPath = "-";
  // Stands for "12:00:00.00+25": noon, then a step of 25 hundredths a key. Two cases must give
  // this same value, one with separate values and one with "=" and the options in reverse order.
  all.clock = ScriptClockSetting{{12, 0, 0, 0}, 25};
  Options help;
  help.help = true;
  Options version;
  version.version = true;
  Options clockOnly;
  // The last hundredth of a day is still a valid start, and a clock without +STEP has a step of 0.
  clockOnly.clock = ScriptClockSetting{{23, 59, 59, 99}, 0};

  Options journal;
  journal.scriptPath = "keys.txt";
  journal.journalPath = "career.zkj";
  journal.castPath = "-";
  Options resume;
  resume.resumePath = "career.zkj";
  resume.framesPath = "out";
  resume.clock = ScriptClockSetting{{12, 0, 0, 0}, 7};
  Options repair;
  repair.resumePath = "career.zkj";
  repair.repair = true;
  Options replay;
  replay.replayPath = "-";
  replay.speed = 2.5;
  Options slow;
  slow.replayPath = "game.zkj";
  // Written as ".25" in its case, so a number may begin with its point.
  slow.speed = 0.25;
  Options plain;
  plain.plain = true;
  plain.bell = true;
  plain.journalPath = "career.zkj";
  plain.framesPath = "frames.txt";

  Options paced;
  paced.paceMilliseconds = 1500;
  paced.journalPath = "career.zkj";
  Options pacedResume;
  // The lower limit of the pace, given as ".05": 0.05 seconds are 50 milliseconds, and the limit
  // itself is accepted.
  pacedResume.paceMilliseconds = 50;
  pacedResume.resumePath = "career.zkj";
  pacedResume.plain = true;
  Options slowest;
  // The upper limit, also accepted. "10" and "10.000" must both give it, so trailing zeros make no
  // difference.
  slowest.paceMilliseconds = 10000;
  Options rostered;
  rostered.rosterPath = "my.roster";
  rostered.journalPath = "career.zkj";
  rostered.plain = true;

  // The order of the options must not matter, even where one depends on another: --speed comes
  // before its --replay, --repair before its --resume and --bell before its --plain. In
  // "--script=a=b" only the first "=" separates, and the rest belongs to the value.
  const std::vector<GoodCase> cases = {
      {{}, Options{}},
      {{"--pace", "1.5", "--journal", "career.zkj"}, paced},
      {{"--resume", "career.zkj", "--pace=.05", "--plain"}, pacedResume},
      {{"--pace", "10"}, slowest},
      {{"--roster", "my.roster", "--journal=career.zkj", "--plain"}, rostered},
      {{"--pace", "10.000"}, slowest},
      {{"--script", "keys.txt", "--journal", "career.zkj", "--cast", "-"}, journal},
      {{"--resume=career.zkj", "--frames", "out", "--clock", "12:00:00.00+7"}, resume},
      {{"--replay", "-", "--speed", "2.5"}, replay},
      {{"--speed=.25", "--replay", "game.zkj"}, slow},
      {{"--script", "keys.txt", "--frames", "-", "--clock", "12:00:00.00+25"}, all},
      {{"--clock=12:00:00.00+25", "--frames=-", "--script=keys.txt"}, all},
      {{"--script", "-"}, scriptOnly("-")},
      {{"--script", "--frames"}, scriptOnly("--frames")},  // a value is a value
      {{"--script=a=b"}, scriptOnly("a=b")},
      {{"--clock", "23:59:59.99"}, clockOnly},
      {{"--help"}, help},
      {{"-h"}, help},
      {{"--version"}, version},
      {{"--repair", "--resume", "career.zkj"}, repair},
      {{"--bell", "--journal", "career.zkj", "--plain", "--frames", "frames.txt"}, plain},
  };
  for (const auto& c : cases) {
    const auto result = parse(c.args);
    // The message reads the error string, which exists only when the assertion fails; the streamed
    // part is not evaluated otherwise. The assertion also has to be fatal, since the std::get
    // below would throw on an error result.
    ASSERT_TRUE(std::holds_alternative<Options>(result))
        << describe(c.args) << "gave: " << std::get<std::string>(result);
    EXPECT_EQ(std::get<Options>(result), c.options) << describe(c.args);
  }
}

struct BadCase {
  std::vector<std::string_view> args;
  std::string_view error;  // a part of the error line
};

// The faults come from several stages. Unknown, repeated or valueless options fail in the general
// parsing, malformed values in apply, and combinations such as --bell without --plain in the check
// against the mode. "--journal -" belongs to the last group, because apply stores "-" like any
// other path.
TEST(CommandLineTest, GivesOneErrorLineForABadCommandLine) {
  // Some neighbouring cases differ on purpose. "-h=yes" is unknown as a whole, while "--help=yes"
  // is split and refused for its value. "--help -h" is a repetition, because both spellings belong
  // to one row, and the message quotes the spelling used. "--help --foo" is still an error, so
  // asking for help does not excuse the rest. The paces "0.049" and "10.01" lie just outside the
  // limits that the good cases accept.
  const std::vector<BadCase> cases = {
      {{"--foo"}, "unknown option '--foo'"},
      {{"--foo=1"}, "unknown option '--foo'"},
      {{"-h=yes"}, "unknown option '-h=yes'"},
      {{"-hv"}, "unknown option '-hv'"},
      {{"-v"}, "unknown option '-v'"},
      {{"--scr", "x"}, "unknown option '--scr'"},
      {{"--SCRIPT", "x"}, "unknown option '--SCRIPT'"},
      {{"--"}, "unknown option '--'"},
      {{"keys.txt"}, "unexpected argument 'keys.txt'"},
      {{"-"}, "unexpected argument '-'"},
      {{"--script", "a", "b"}, "unexpected argument 'b'"},
      {{"--script"}, "option '--script' needs a value"},
      {{"--frames="}, "option '--frames' needs a value"},
      {{"--clock", ""}, "option '--clock' needs a value"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--version="}, "option '--version' takes no value"},
      {{"--clock", "25:00:00.00"}, "malformed --clock value '25:00:00.00'"},
      {{"--clock=12:00"}, "malformed --clock value '12:00'"},
      {{"--clock", "12:00:00.00+-1"}, "malformed --clock value"},
      {{"--script", "a", "--script", "b"}, "option '--script' given more than once"},
      {{"--frames=a", "--frames=a"}, "option '--frames' given more than once"},
      {{"--help", "--help"}, "option '--help' given more than once"},
      {{"--help", "-h"}, "option '-h' given more than once"},
      {{"--help", "--foo"}, "unknown option '--foo'"},
      {{"--replay", "j", "--speed", "0"}, "malformed --speed value '0'"},
      {{"--replay", "j", "--speed", "-2"}, "malformed --speed value"},
      {{"--replay", "j", "--speed", "fast"}, "malformed --speed value"},
      {{"--replay", "j", "--speed", "1e3"}, "malformed --speed value"},
      {{"--replay", "j", "--speed", "inf"}, "malformed --speed value"},
      {{"--replay", "j", "--speed", "1.2.3"}, "malformed --speed value"},
      {{"--replay", "j", "--speed", "."}, "malformed --speed value"},
      {{"--journal", "a", "--resume", "b"}, "'--journal' and '--resume' cannot go together"},
      {{"--replay", "a", "--journal", "b"}, "'--replay' cannot go with '--journal' or '--resume'"},
      {{"--resume", "a", "--replay", "b"}, "'--replay' cannot go with '--journal' or '--resume'"},
      {{"--replay", "a", "--script", "k"}, "'--replay' cannot go with '--script'"},
      {{"--replay", "a", "--clock", "12:00:00.00"}, "'--replay' cannot go with '--clock'"},
      {{"--speed", "2"}, "'--speed' works only with '--replay'"},
      {{"--resume", "a", "--speed", "2"}, "'--speed' works only with '--replay'"},
      {{"--repair"}, "'--repair' works only with '--resume'"},
      {{"--journal", "a", "--repair"}, "'--repair' works only with '--resume'"},
      {{"--replay", "a", "--repair"}, "'--repair' works only with '--resume'"},
      {{"--resume", "a", "--repair=yes"}, "option '--repair' takes no value"},
      {{"--frames", "-", "--cast", "-"}, "cannot both go to standard output"},
      {{"--journal", "-"}, "option '--journal' needs a file, not '-'"},
      {{"--resume=-"}, "option '--resume' needs a file, not '-'"},
      {{"--journal", "a", "--journal", "b"}, "option '--journal' given more than once"},
      {{"--bell"}, "'--bell' works only with '--plain'"},
      {{"--plain=yes"}, "option '--plain' takes no value"},
      {{"--plain", "--frames", "-"}, "'--frames -' cannot go with '--plain'"},
      {{"--cast=-", "--plain"}, "'--cast -' cannot go with '--plain'"},
      {{"--pace"}, "option '--pace' needs a value"},
      {{"--pace", "0.049"}, "malformed --pace value '0.049' (expected seconds from 0.05 to 10"},
      {{"--pace", "10.01"}, "malformed --pace value '10.01'"},
      {{"--pace", "0"}, "malformed --pace value '0'"},
      {{"--pace", "-1"}, "malformed --pace value '-1'"},
      {{"--pace", "1s"}, "malformed --pace value '1s'"},
      {{"--pace", "5e-1"}, "malformed --pace value '5e-1'"},
      {{"--pace", "nan"}, "malformed --pace value 'nan'"},
      {{"--pace", "1", "--pace", "2"}, "option '--pace' given more than once"},
      {{"--pace", "1", "--script", "k"}, "'--pace' cannot go with '--script'"},
      {{"--resume", "a", "--script", "k", "--pace", "1"}, "'--pace' cannot go with '--script'"},
      {{"--replay", "a", "--pace", "1"}, "'--pace' cannot go with '--replay'"},
      {{"--roster"}, "option '--roster' needs a value"},
      {{"--roster", "-"}, "option '--roster' needs a file, not '-'"},
      {{"--roster", "r", "--resume", "a"}, "'--roster' cannot go with '--resume' or '--replay'"},
      {{"--replay", "a", "--roster=r"}, "'--roster' cannot go with '--resume' or '--replay'"},
      {{"roster"}, "roster: roster takes 'check FILE' or 'show'"},
      {{"roster", "check"}, "roster: roster takes 'check FILE' or 'show'"},
      {{"roster", "check", ""}, "roster: unexpected argument ''"},
      {{"roster", "check", "a", "b"}, "roster: unexpected argument 'b'"},
      {{"roster", "show", "a"}, "roster: unexpected argument 'a'"},
      {{"roster", "show", "check", "a"}, "roster: unexpected argument 'check'"},
      {{"roster", "list"}, "roster: unexpected argument 'list'"},
      {{"roster", "--roster", "r"}, "roster: unexpected argument '--roster'"},
  };
  for (const auto& c : cases) {
    const auto result = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << describe(c.args);
    // The reference points into `result` and is valid only within this round of the loop.
    const std::string& line = std::get<std::string>(result);
    // Every error keeps one shape whatever stage it came from: the program's name first, the hint
    // at the very end, and no line break. The roster errors pass too, since "zkp: roster: " begins
    // with the same prefix.
    EXPECT_TRUE(line.starts_with("zkp: ")) << line;
    EXPECT_NE(line.find(c.error), std::string::npos) << describe(c.args) << "gave: " << line;
    EXPECT_TRUE(line.ends_with("; try 'zkp --help'")) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

// Pins the layout and the order of the help as well as its content, so a new option, or a list
// moved in helpText, needs a change to the expected lines here.
TEST(CommandLineTest, HelpNamesEveryOptionOnALineThatFitsTheTerminal) {
  const std::string help = helpText();
  ASSERT_TRUE(help.ends_with("\n"));
  std::istringstream lines(help);
  std::string line;
  std::vector<std::string> optionLines;
  while (std::getline(lines, line)) {
    // getline removes the line end, so the size is the width of the text alone.
    EXPECT_LE(line.size(), 79u) << line;
    // Two spaces and a dash mark the first line of an option's entry. The usage lines are indented
    // further, and the sentence that happens to begin with "--plain" is not indented, so neither
    // is collected.
    if (line.starts_with("  -")) optionLines.push_back(line);
  }
  // There are 28 entries in the order of the help: 15 for the game, 2 for almanac and 11 for
  // simulate. --json, --html and --roster stand twice because two commands list them. The space at
  // the end of each entry keeps a longer placeholder, such as FILENAME for FILE, from passing.
  const std::vector<std::string> expected = {
      "  --script FILE ",  "  --frames FILE ",    "  --clock START[+STEP] ",
      "  --journal FILE ", "  --resume FILE ",    "  --repair ",
      "  --replay FILE ",  "  --speed X ",        "  --cast FILE ",
      "  --plain ",        "  --bell ",           "  --pace SECONDS ",
      "  --roster FILE ",  "  -h, --help ",       "  --version ",
      "  --html FILE ",    "  --json FILE ",      "  --careers N ",
      "  --years Y ",      "  --strategy NAMES ", "  --seed S ",
      "  --threads T ",    "  --shard I/N ",      "  --json FILE ",
      "  --html FILE ",    "  --csv FILE ",       "  --career K ",
      "  --roster FILE "};
  // Fatal, because the loop below indexes optionLines by the length of `expected` and would run
  // past the end of a shorter list.
  ASSERT_EQ(optionLines.size(), expected.size()) << help;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(optionLines[i].starts_with(expected[i])) << optionLines[i];
  }
}

// The telling cases are those that could fit two modes. --script with --journal is Script, but
// --script with --resume is Resume, so resuming outranks the script. --plain does not change the
// mode of a replay, and --help alone counts as Play.
TEST(CommandLineTest, ChoosesTheModeOfTheFirstRowThatTakesTheCommandLine) {
  using Args = std::vector<std::string_view>;
  const struct {
    Args args;
    Mode mode;
  } cases[] = {
      {{}, Mode::Play},
      {{"--journal", "j", "--pace", "1", "--plain"}, Mode::Play},
      {{"--help"}, Mode::Play},
      {{"--script", "k", "--journal", "j"}, Mode::Script},
      {{"--resume", "j"}, Mode::Resume},
      {{"--resume", "j", "--script", "k"}, Mode::Resume},
      {{"--replay", "j", "--plain"}, Mode::Replay},
      {{"almanac", "j"}, Mode::Almanac},
      {{"simulate", "--careers", "3"}, Mode::Simulate},
  };
  for (const auto& c : cases) {
    const auto read = readCommandLine(c.args);
    ASSERT_TRUE(std::holds_alternative<Invocation>(read)) << describe(c.args);
    // The Invocation leads to the row that was chosen, and that row's own `mode` is the value
    // compared.
    EXPECT_EQ(std::get<Invocation>(read).mode->mode, c.mode) << describe(c.args);
  }
}

TEST(CommandLineTest, VersionIsTheProgramNameAndItsNumber) {
  // regex_match has to cover the whole text, so a missing line end or an addition such as
  // "1.2.3-rc1" fails.
  EXPECT_TRUE(std::regex_match(versionText(), std::regex("zkp [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << versionText();
}

// "-" is accepted as the file to check although it begins with a dash, because the roster command
// has no options and takes each word as it stands.
TEST(CommandLineTest, RosterChecksAFileOrShowsTheGamesOwn) {
  using Args = std::vector<std::string_view>;
  Options check;
  check.rosterCheckPath = "my.roster";
  Options fromInput;
  fromInput.rosterCheckPath = "-";
  Options show;
  show.rosterShow = true;
  for (const auto& [args, expected] : {std::pair{Args{"roster", "check", "my.roster"}, check},
                                       std::pair{Args{"roster", "check", "-"}, fromInput},
                                       std::pair{Args{"roster", "show"}, show}}) {
    auto parsed = parseOptions(args);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<Options>(parsed), expected) << describe(args);
  }
}

// The good case mixes both ways of giving a value, and "-" is tried both as a page and as the
// journal.
TEST(CommandLineTest, AlmanacTakesAJournalAndItsPages) {
  using Args = std::vector<std::string_view>;
  auto parsed = parseOptions(Args{"almanac", "c.zkj", "--html", "c.html", "--json=-"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
  const Options& o = std::get<Options>(parsed);
  // An optional without a value is unequal to any string, so these comparisons also prove that the
  // paths were set.
  EXPECT_EQ(o.almanacPath, "c.zkj");
  EXPECT_EQ(o.htmlPath, "c.html");
  EXPECT_EQ(o.jsonPath, "-");
  EXPECT_EQ(std::get<Options>(parseOptions(Args{"almanac", "-"})).almanacPath, "-");
  // The refusals come from different steps. A second journal is refused by takeJournal as it is
  // read; the missing journal and the two pages on standard output only come out in checkAlmanac
  // at the end. --script and --pace are good options of the game but have no row in the almanac's
  // table.
  const struct {
    Args args;
    const char* error;
  } refused[] = {
      {{"almanac"}, "almanac needs a journal"},
      {{"almanac", "a", "b"}, "unexpected argument 'b'"},
      {{"almanac", "a", "--script", "k"}, "option '--script' does not go with almanac"},
      {{"almanac", "a", "--pace", "1"}, "option '--pace' does not go with almanac"},
      {{"almanac", "a", "--json", "x", "--json", "y"}, "option '--json' given more than once"},
      {{"almanac", "a", "--html"}, "option '--html' needs a value"},
      {{"almanac", "a", "--html", "-", "--json", "-"}, "cannot both go to standard output"},
  };
  for (const auto& c : refused) {
    auto result = parseOptions(c.args);
    // Fatal for the sake of the next line, where std::get would throw if the command line had been
    // accepted.
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.error;
    EXPECT_NE(std::get<std::string>(result).find(c.error), std::string::npos)
        << std::get<std::string>(result);
  }
}

}  // namespace
}  // namespace zkp
