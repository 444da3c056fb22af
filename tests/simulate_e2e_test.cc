// zkp simulate on the real binary: bad command lines refused with nothing
// written, outputs the same whatever the threads and the shards, and the
// best and worst careers written as journals that the almanac tells with
// the figures the simulation counted.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e.h"

namespace zkp::testing {
namespace {

// Runs the real binary through runZkp in a temporary directory made afresh for each test, then
// checks exit status, both output streams and the files left behind. Most tests go through
// simulate(), which asks for the JSON, CSV and HTML outputs at once and reads them back as text.
// Small helpers then pull figures out of the JSON, and the tests look for the same figures in the
// page, the CSV rows or the almanac. Comparisons are on text, not on parsed numbers, so a change
// of formatting fails as surely as a change of value. The interrupt test forks by itself, because
// it has to signal the program while it runs.
TEST(SimulateE2e, BadCommandLinesWriteNothing) {
  const std::string dir = makeTempDir();
  // This file holds the format line and nothing else, which gives the merge cases an input that
  // exists but lacks a run's data. It is also the one file allowed in the directory after every
  // case.
  writeFile(dir + "/s1.json", "{\"format\": \"zkp-simulate 1\"}");
  const std::vector<std::vector<std::string>> cases = {
      {"--strategy", "comets"},
      {"--strategy", "stars,stars"},
      {"--careers", "0"},
      {"--careers", "-3"},
      {"--years", "0"},
      {"--threads", "0"},
      {"--seed", "x"},
      {"--shard", "0/4"},
      {"--shard", "5/4"},
      {"--shard", "2/0"},
      {"--json", "a.json", "--csv", "a.json"},
      {"--json", "-", "--html", "-"},
      {"--html", "a.json", "--json", "a.json"},
      {"--career", "3"},
      {"--career", "3", "--journal", "c.zkj", "--json", "b.json"},
      {"--career", "3", "--journal", "c.zkj", "--html", "b.json"},
      {"--frames", "x"},
      {"merge"},
      {"merge", "s1.json", "--json", "s1.json"},
      {"merge", "s1.json", "--html", "s1.json"},
      {"merge", "s1.json", "--json", "b.json"},
      {"merge", "missing.json"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> line{"simulate"};
    line.insert(line.end(), args.begin(), args.end());
    // A refused command should have had something to write, so each case that does not already end
    // in an output named b.json gets a CSV as well. For example, "--shard 0/4" is run as "simulate
    // --shard 0/4 --csv b.csv".
    if (args.empty() || args.back() != "b.json") {
      line.insert(line.end(), {"--csv", "b.csv"});
    }
    const RunResult r = runZkp(line, "", dir);
    std::string shown;
    for (const auto& a : line) shown += a + " ";
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    // One newline in the error text means the refusal is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
    // The whole listing is compared, so a stray b.csv, c.zkj or temporary file fails the case too.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"s1.json"}) << shown;
  }
}

// The outputs of one run, read back.
struct Outputs {
  // text is what the run printed on standard output; the other three are the contents of the files
  // it wrote.
  std::string text, json, csv, html;
};

// The file names are fixed, so a second call in the same directory writes over the files of the
// first. That does no harm to earlier results, since the contents are read into the returned
// struct before the call ends. The status is checked with EXPECT because the ASSERT macros can
// only be used in functions returning void.
Outputs simulate(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "simulate");
  args.insert(args.end(), {"--json", "run.json", "--csv", "run.csv", "--html", "run.html"});
  const RunResult r = runZkp(args, "", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  return {r.out, readFile(dir + "/run.json"), readFile(dir + "/run.csv"),
          readFile(dir + "/run.html")};
}

// The subcommand is left out: simulate() puts it in front, and tests that build a command line by
// hand must add it themselves. Six careers for each of two strategies make twelve CSV rows.
const std::vector<std::string> kRun = {"--careers",        "6",      "--strategy",
                                       "random,campaigns", "--seed", "11"};

TEST(SimulateE2e, SameBytesWhateverTheThreadsAndShards) {
  const std::string dir = makeTempDir();
  std::vector<std::string> one = kRun;
  one.insert(one.end(), {"--threads", "1"});
  std::vector<std::string> four = kRun;
  four.insert(four.end(), {"--threads", "4"});
  const Outputs a = simulate(dir, one);
  const Outputs b = simulate(dir, four);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.json, b.json);
  EXPECT_EQ(a.csv, b.csv);
  EXPECT_EQ(a.html, b.html);
  // Two empty outputs would also be equal, so this makes sure that the text has content.
  EXPECT_NE(a.text.find("random"), std::string::npos);
  // One heading line and a row for each career of each strategy: 1 + 2 * 6 = 13 lines.
  EXPECT_EQ(std::count(a.csv.begin(), a.csv.end(), '\n'), 1 + 2 * 6);

  std::vector<std::string> merge{"simulate", "merge"};
  // Shards are numbered from 1, so these are 1/4 to 4/4. Six careers do not divide evenly by four,
  // which makes the merge cope with uneven shares.
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "s" + std::to_string(i);
    std::vector<std::string> shard{"simulate"};
    shard.insert(shard.end(), kRun.begin(), kRun.end());
    shard.insert(shard.end(), {"--shard", std::to_string(i) + "/4", "--json", name + ".json",
                               "--csv", name + ".csv"});
    ASSERT_EQ(runZkp(shard, "", dir).status, 0);
    merge.push_back(name + ".json");
  }
  // The reversal starts at index 2 to leave "simulate merge" in front; the inputs then run from
  // s4.json down to s1.json.
  std::reverse(merge.begin() + 2, merge.end());  // any order
  merge.insert(merge.end(), {"--json", "m.json", "--csv", "m.csv", "--html", "m.html"});
  const RunResult m = runZkp(merge, "", dir);
  ASSERT_EQ(m.status, 0) << m.err;
  // The merged shards are held against the single-threaded run, byte for byte, in all four
  // outputs.
  EXPECT_EQ(m.out, a.text);
  EXPECT_EQ(readFile(dir + "/m.json"), a.json);
  EXPECT_EQ(readFile(dir + "/m.csv"), a.csv);
  EXPECT_EQ(readFile(dir + "/m.html"), a.html);

  // '-': the output on standard output, in place of the text.
  const std::vector<std::pair<std::string, std::string>> toStdout = {
      {"--json", "{\n  \"format\": \"zkp-simulate 1\""}, {"--html", "<!DOCTYPE html>\n"}};
  for (const auto& [option, start] : toStdout) {
    const RunResult r = runZkp({"simulate", "--careers", "2", option, "-"}, "", dir);
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_TRUE(r.out.starts_with(start)) << r.out.substr(0, 200);
    EXPECT_EQ(r.out.find("Careers"), std::string::npos) << option << ": the text as well";
  }
}

// The JSON's part for one strategy: from its name to the next strategy's.
std::string strategyPart(const std::string& json, const std::string& name) {
  // The closing quote after the name is part of the search, so a strategy whose name merely begins
  // with this one is not taken for it.
  const std::size_t from = json.find("{\"name\": \"" + name + "\"");
  if (from == std::string::npos) return "";
  // The search starts at from + 1 to step past this strategy's own opening. For the last strategy
  // it finds nothing, and the huge length that results makes substr run to the end of the JSON.
  return json.substr(from, json.find("{\"name\": ", from + 1) - from);
}

// The five percentiles of a measure after show `show`, as the JSON has
// them: "P5 7, P25 7.5, ..." with `money` as dollars with separators.
std::string percentilesAfter(const std::string& part, int show, const std::string& measure,
                             bool money) {
  // The comma after the number keeps show 1 from matching show 10 or 109.
  const std::size_t at = part.find("{\"show\": " + std::to_string(show) + ", ");
  const std::size_t of = part.find("\"" + measure + "\": {", at);
  std::smatch m;
  const std::string rest = part.substr(of, 400);
  if (at == std::string::npos || of == std::string::npos ||
      !std::regex_search(rest, m,
                         std::regex(R"("P5": ([-0-9.e+]+), "P25": ([-0-9.e+]+), )"
                                    R"("P50": ([-0-9.e+]+), "P75": ([-0-9.e+]+), )"
                                    R"("P95": ([-0-9.e+]+)\})"))) {
    return "(not in the JSON)";
  }
  std::string out;
  const char* names[] = {"P5", "P25", "P50", "P75", "P95"};
  for (int i = 0; i < 5; ++i) {
    // m[0] is the whole match, so the five captured values start at m[1].
    std::string value = m[i + 1].str();
    if (money) {
      // Commas go in from the right, so that an insertion never shifts a position still to come.
      // "1234567" has 7 characters: the first comma goes in at 4, the next at 1, giving
      // "1,234,567". With "123456" the loop stops at 0, so no comma is put in front. The positions
      // are counted in characters, which presumes a value of plain digits.
      for (int digit = static_cast<int>(value.size()) - 3; digit > 0; digit -= 3) {
        value.insert(static_cast<std::size_t>(digit), ",");
      }
      value.insert(0, "$");
    }
    out += i == 0 ? "" : ", ";
    out += names[i];
    out += " " + value;
  }
  return out;
}

// The search moves on by one character after each hit, so overlapping matches would be counted
// separately: "aa" occurs twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The web page stands alone and tells the figures that the JSON holds:
// the share still in the first game, and the percentiles of the fans.
TEST(SimulateE2e, WebPageShowsTheRunsFigures) {
  const std::string dir = makeTempDir();
  // A year has 108 shows, so two years end with show 216, the number the checks below look for.
  const Outputs run = simulate(
      dir, {"--careers", "12", "--years", "2", "--strategy", "random,stars", "--seed", "3"});
  const std::string& page = run.html;
  ASSERT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 200);
  // Each of these strings could make a browser fetch something from outside the page. They may not
  // occur anywhere in it, not even in its visible text.
  for (const char* fetched : {"http:", "https:", "src=", "<link", "@import", "url("}) {
    EXPECT_EQ(page.find(fetched), std::string::npos) << fetched;
  }
  // the survival chart, a fan of each measure for each strategy, the histogram
  EXPECT_EQ(countOf(page, "<svg class=\"chart\""), 1U + 2 * 2 + 1);
  for (const std::string name : {"random", "stars"}) {
    SCOPED_TRACE(name);
    const std::string part = strategyPart(run.json, name);
    std::smatch last;
    // This has to be an ASSERT: last[1], the number of careers still in their first game after the
    // final show, is used just below.
    ASSERT_TRUE(std::regex_search(part, last, std::regex(R"(\{"show": 216, "inGame": ([0-9]+))")));
    EXPECT_NE(page.find(name + ", after show 216 (year 2): "), std::string::npos);
    EXPECT_NE(page.find("still in the first game (" + last[1].str() + " of 12)"),
              std::string::npos);
    for (const int show : {1, 109, 216}) {  // hover points: every other show, and the last
      for (const auto& [measure, money] : {std::pair{"popularity", false}, {"money", true}}) {
        const std::string tip = percentilesAfter(part, show, measure, money);
        // Shows 1 to 108 are labelled year 1 and later ones year 2, so show 109 tests the label at
        // the very first show of the second year.
        EXPECT_NE(page.find(name + ", after show " + std::to_string(show) + " (year " +
                            (show > 108 ? "2" : "1") + "), "),
                  std::string::npos)
            << show;
        // The closing tag ties the match to the end of the tooltip. Without it a P95 of 7 would
        // also be found in a tooltip that ends in 75.
        EXPECT_NE(page.find(tip + "</title>"), std::string::npos) << measure << " " << tip;
      }
    }
  }
}

// The one career of a strategy the JSON names as its best or worst.
std::string namedCareer(const std::string& json, const std::string& which) {
  std::smatch m;
  const std::regex pattern("\"" + which +
                           "\": \\{\"career\": ([0-9]+), \"popularity\": ([0-9.]+)\\}");
  // The first match is taken, which is enough for a run of one strategy. An empty result leaves
  // the caller's career string empty, and its ASSERT then stops the test.
  if (!std::regex_search(json, m, pattern)) return "";
  return m[1].str() + " " + m[2].str();
}

TEST(SimulateE2e, BestAndWorstCareersAreJournalsTheAlmanacTells) {
  const std::string dir = makeTempDir();
  const std::vector<std::string> run = {"--careers", "8", "--strategy", "random", "--seed", "5"};
  const Outputs all = simulate(dir, run);
  for (const std::string which : {"best", "worst"}) {
    SCOPED_TRACE(which);
    // The helper returns the career number and the popularity parted by a space. Both stay text,
    // so the popularity can be looked up later exactly as the JSON printed it.
    std::istringstream named(namedCareer(all.json, which));
    std::string career, popularity;
    named >> career >> popularity;
    ASSERT_FALSE(career.empty()) << all.json.substr(0, 600);
    const std::string journal = which + ".zkj";
    std::vector<std::string> args{"simulate"};
    args.insert(args.end(), run.begin(), run.end());
    // The erased range is "--careers" and "8", leaving "simulate --strategy random --seed 5".
    // Strategy and seed must stay the same, or the single career would not be the one that the run
    // played.
    args.erase(args.begin() + 1, args.begin() + 3);  // --careers goes with a run
    args.insert(args.end(), {"--career", career, "--journal", journal});
    const RunResult c = runZkp(args, "", dir);
    ASSERT_EQ(c.status, 0) << c.err;
    // The career's own row is the run's row for it.
    const std::string row = c.out.substr(c.out.find('\n') + 1);
    // The newline in front makes the match begin at the start of a CSV row and not in the middle
    // of one.
    EXPECT_NE(all.csv.find("\n" + row), std::string::npos) << row;

    const RunResult almanac = runZkp({"almanac", journal, "--json", "-"}, "", dir);
    ASSERT_EQ(almanac.status, 0) << almanac.err;
    const std::string& facts = almanac.out;
    // The opening bracket pins this to the first review in the list, and the comma after the
    // popularity stops 71 from matching 71.5.
    EXPECT_NE(
        facts.find("\"reviews\":[{\"year\":2000,\"game\":1,\"popularity\":" + popularity + ","),
        std::string::npos)
        << facts.substr(facts.find("\"reviews\""), 120);
    // won, lost, level and title changes as the row counted them
    std::vector<std::string> cells;
    std::stringstream fields(row);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 11U) << row;
    // Inside this test the lambda hides the function of the same name. It searches the almanac's
    // facts and returns the count as text, ready to compare with a CSV cell.
    const auto countOf = [&](const std::string& text) {
      std::size_t n = 0;
      for (std::size_t at = facts.find(text); at != std::string::npos;
           at = facts.find(text, at + 1))
        ++n;
      return std::to_string(n);
    };
    EXPECT_EQ(countOf("\"verdict\":\"won\""), cells[7]);
    EXPECT_EQ(countOf("\"verdict\":\"lost\""), cells[8]);
    EXPECT_EQ(countOf("\"verdict\":\"level\""), cells[9]);
    // Splitting at commas leaves the row's line end in the last cell, so it is cut off before
    // comparing.
    EXPECT_EQ(countOf("\"title\":\"changed\""), cells[10].substr(0, cells[10].find('\n')));

    const RunResult replay = runZkp({"--replay", journal, "--frames", "-"}, "", dir);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.out.find("Thanks for playing"), std::string::npos);
  }
}

// A roster of its own: the star strategies book its highest-star names,
// the summary and the JSON name them, shards merge only with shards of
// the same roster, and a career kept as a journal keeps the roster for
// the almanac.
TEST(SimulateE2e, ARosterOfItsOwnIsBookedByItsStarsAndKeptWithTheRun) {
  const std::string dir = makeTempDir();
  std::string roster;
  for (int n = 1; n <= 25; ++n) {
    // Entries 7, 14 and 21 get five stars and the other entries two. Entry 24 stands out by its
    // name alone: the checks below expect it as champion at the start despite its two stars, and
    // do not expect it among the booked names.
    const std::string name = n == 24 ? "Vieja Guardia" : "Luchador " + std::to_string(n);
    roster += std::to_string(n % 7 == 0 ? 5 : 2) + " " + name + "\n";
  }
  writeFile(dir + "/own.roster", roster);
  std::vector<std::string> run = kRun;
  run.insert(run.end(), {"--roster", "own.roster"});
  const Outputs own = simulate(dir, run);
  EXPECT_NE(own.text.find("roster of its own: Vieja Guardia champion at the start;"),
            std::string::npos)
      << own.text;
  // The expected text includes the summary's own line break and indent, so names of another length
  // would move the break and need a new string here.
  EXPECT_NE(own.text.find("book: Luchador 7, Luchador 14,\n  Luchador 21\n"), std::string::npos)
      << own.text;
  // Each roster entry in the JSON is a pair of stars and name, in the order of the roster file.
  EXPECT_NE(own.json.find("\"roster\": [[2, \"Luchador 1\"], "), std::string::npos);
  std::vector<std::string> page{"simulate"};
  page.insert(page.end(), run.begin(), run.end());
  page.insert(page.end(), {"--html", "run.html"});
  ASSERT_EQ(runZkp(page, "", dir).status, 0);
  EXPECT_NE(readFile(dir + "/run.html")
                .find("Played with a roster of its own: Vieja Guardia holds the title at the "
                      "start, and the stars strategies book its 5-star names: Luchador 7, "
                      "Luchador 14, Luchador 21.</p>"),
            std::string::npos);
  // This writes over the run files of the earlier calls; the own-roster outputs are already held
  // in memory. A run with the built-in roster has no roster key in its JSON at all.
  const Outputs builtIn = simulate(dir, kRun);
  EXPECT_EQ(builtIn.json.find("\"roster\""), std::string::npos);
  EXPECT_NE(builtIn.json, own.json);

  for (int i = 1; i <= 2; ++i) {
    std::vector<std::string> shard{"simulate"};
    shard.insert(shard.end(), run.begin(), run.end());
    shard.insert(shard.end(), {"--shard", std::to_string(i) + "/2", "--json",
                               "r" + std::to_string(i) + ".json"});
    ASSERT_EQ(runZkp(shard, "", dir).status, 0);
  }
  const RunResult merged = runZkp({"simulate", "merge", "r1.json", "r2.json"}, "", dir);
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out, own.text);
  std::string builtInShard = builtIn.json;  // shard 2/2 of the same run, the game's roster
  const std::string whole = "\"shard\": 1, \"shards\": 1";
  // The whole run is marked as shard 1 of 1. Relabelled as 2 of 2 it pairs with r1.json by number,
  // which leaves the roster as the difference that the merge has to notice.
  builtInShard.replace(builtInShard.find(whole), whole.size(), "\"shard\": 2, \"shards\": 2");
  writeFile(dir + "/b.json", builtInShard);
  const RunResult mixed = runZkp({"simulate", "merge", "r1.json", "b.json"}, "", dir);
  EXPECT_EQ(mixed.status, 2);
  EXPECT_NE(mixed.err.find("comes from other arguments"), std::string::npos) << mixed.err;

  const RunResult career = runZkp(
      {"simulate", "--career", "3", "--journal", "c.zkj", "--roster", "own.roster"}, "", dir);
  ASSERT_EQ(career.status, 0) << career.err;
  // The newlines on both sides require a complete journal line: the stars, then the name.
  EXPECT_NE(readFile(dir + "/c.zkj").find("\nroster 2 Vieja Guardia\n"), std::string::npos);
  // The almanac is given no roster option, so the names looked for below have to come out of the
  // journal.
  const RunResult almanac = runZkp({"almanac", "c.zkj"}, "", dir);
  ASSERT_EQ(almanac.status, 0) << almanac.err;
  for (const char* name : {"Luchador 7", "Luchador 14", "Luchador 21", "Vieja Guardia"}) {
    EXPECT_NE(almanac.out.find(name), std::string::npos) << name;
  }

  writeFile(dir + "/bad.roster", roster + "3 Extra\n");
  const RunResult bad = runZkp({"simulate", "--careers", "2", "--roster", "bad.roster"}, "", dir);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "zkp: bad.roster:26: a wrestler too many: a roster has 25\n");
  EXPECT_EQ(bad.out, "");
}

// Ctrl+C (SIGINT) stops a long run: what was gathered, marked partial,
// status 130.
TEST(SimulateE2e, InterruptPrintsAPartialSummary) {
  const std::string dir = makeTempDir();
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    // The path is given in full because the child does not change its directory. The number of
    // careers has to keep the run going past the parent's two-second sleep, or the signal would
    // come after its end.
    const std::string json = dir + "/p.json";
    ::execl(zkpBinary(), zkpBinary(), "simulate", "--careers", "100000", "--threads", "2", "--json",
            json.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::sleep(2);
  ::kill(child, SIGINT);
  std::string text;
  char buffer[4096];
  // Reading goes on until end of file, which comes once every write end is closed; that is why the
  // parent closed its own copy first. Draining the pipe before waitpid also keeps a child with
  // much to print from blocking on a full pipe.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The program must catch the signal and exit by itself, since death by the signal would fail
  // here. 130 follows the shell convention of 128 plus the signal number, with SIGINT being 2.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_NE(text.find("PARTIAL"), std::string::npos) << text;
  EXPECT_NE(readFile(dir + "/p.json").find("\"partial\": true"), std::string::npos);
}

}  // namespace
}  // namespace zkp::testing
