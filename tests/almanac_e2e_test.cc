// zkp almanac on the real binary: short careers played from key scripts
// into journals, whose facts are known, told as JSON, text and a web page.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e.h"

namespace zkp::testing {
namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A show booked with named sides; "x" at the gimmick question leaves the
// match's type as it was ("n": a standard match, narrated).
std::string show(const std::vector<std::string>& sides, const std::string& gimmick6) {
  std::string keys = "1\n";
  for (std::size_t m = 0; m < 5; ++m) keys += sides[2 * m] + "\n" + sides[2 * m + 1] + "\nx\n";
  return keys + sides[10] + "\n" + gimmick6 + "\n";
}

// Enough keys for a show's waits; what is left goes to the hub's answer,
// which asks again.
const std::string kKeys = std::string(230, 'k') + "\n";

const std::vector<std::string> kFirstCard = {"Rex Danforth", "B1", "A2", "B2", "A3",  "B3",
                                             "A4",           "B4", "A5", "B5", "Chal"};
const std::vector<std::string> kPlainCard = {"A", "B", "A", "B", "A", "B", "A", "B", "A", "B", "C"};
const std::vector<std::string> kChalCard = {"A", "B", "A", "B", "A",   "B",
                                            "A", "B", "A", "B", "Chal"};

struct Career {
  const char* name;
  std::string clock;
  std::string keys;
  const char* facts;  // fragments the JSON must hold, each exactly
};

// GoogleTest names a career by its name, not by a dump of its bytes.
void PrintTo(const Career& c, std::ostream* out) { *out << c.name; }

// clang-format off
const Career kCareers[] = {
    {"DefenceThenNarratedChange", "12:00:00.00+7",
     "Ace\n\n" + show(kFirstCard, "n") + kKeys + "2\n1\n3\nk" + show(kPlainCard, "x") + kKeys,
     // show 1: Rex keeps the title in a narrated match 6; then a prime-time
     // campaign; show 2: C takes it in match 6, narrated as the slot's type
     // stayed standard; the keys run out with the game on.
     R"("slot":6,"side1":"Rex Danforth","side2":"Chal","type":"standard","narrated":true,"winner":"Rex Danforth","loser":"Chal","rating":2,"title":"defended"}|)"
     R"("slot":6,"side1":"Rex Danforth","side2":"C","type":"standard","narrated":true,"winner":"C","loser":"Rex Danforth","rating":3,"title":"changed"}|)"
     R"("reigns":[{"champion":"Rex Danforth","game":1,"fromShow":0,"toShow":2,"defences":1,"lostTo":"C",|)"
     R"({"champion":"C","game":1,"fromShow":2,"toShow":null,"defences":0,"lostTo":null,|)"
     R"("campaigns":[{"afterShow":1,"game":1,"kind":"prime time","cost":1000000,|)"
     R"({"name":"Chal","matches":1,"wins":0,"losses":1,"byType":{"standard":[0,1],"Cage":[0,0],"Table":[0,0],"Ladder":[0,0],"quick":[0,0]},"titleMatches":1,|)"
     R"("games":[{"firstShow":1,"lastShow":2,"end":"running"}])"},
    {"QuickChangeThenExit", "12:00:01.00+7",
     "Ace\n\n" + show(kChalCard, "x") + std::string(8, 'k') + "\n5\n",
     R"("slot":6,"side1":"Rex Danforth","side2":"Chal","type":"","narrated":false,"winner":"Chal","loser":"Rex Danforth",|)"
     R"("title":"changed"}|)"
     R"({"champion":"Chal","game":1,"fromShow":1,"toShow":null,"defences":0,"lostTo":null,|)"
     R"("games":[{"firstShow":1,"lastShow":1,"end":"left"}])"},
    {"BankruptByCampaigns", "12:00:00.00+7",
     "Ace\n\n" + repeat("2\n1\n3\nk", 41) + "k" + "Bo\n\n5\n",
     // 41 prime-time campaigns take money below 0 before any show.
     R"("afterShow":0,"game":1,"kind":"prime time","cost":1000000,|)"
     R"("reigns":[{"champion":"Rex Danforth","game":1,"fromShow":0,"toShow":0,"defences":0,"lostTo":null,"lostIn":null},)"
     R"({"champion":"Rex Danforth","game":2,"fromShow":0,"toShow":null,|)"
     R"("games":[{"firstShow":1,"lastShow":0,"end":"bankrupt"},{"firstShow":1,"lastShow":0,"end":"left"}])"},
};
// clang-format on

class AlmanacCareer : public ::testing::TestWithParam<Career> {};

struct Told {
  std::string dir, journal;
};

Told play(const Career& c) {
  Told t{makeTempDir(), ""};
  t.journal = t.dir + "/career.zkj";
  writeFile(t.dir + "/keys", c.keys);
  const RunResult r = runZkp(
      {"--script", "keys", "--journal", "career.zkj", "--clock", c.clock, "--frames", "/dev/null"},
      "", t.dir);
  EXPECT_EQ(r.status, 0) << r.err;
  return t;
}

std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find(by, at)) != std::string::npos; at = end + 1) {
    parts.push_back(text.substr(at, end - at));
  }
  parts.push_back(text.substr(at));
  return parts;
}

int check(const std::string& what, const std::string& file) {
  const std::string command =
      "python3 " ZKP_SOURCE_DIR "/tools/check_almanac.py " + what + " " + file + " >&2";
  return std::system(command.c_str());
}

TEST_P(AlmanacCareer, TheJsonHoldsTheKnownFactsAndMeetsItsSchema) {
  const Told t = play(GetParam());
  const RunResult r = runZkp({"almanac", t.journal, "--json", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(r.out.starts_with(R"({"format":"zkp-almanac 1","shows":[)")) << r.out;
  for (const std::string& fact : split(GetParam().facts, '|')) {
    EXPECT_NE(r.out.find(fact), std::string::npos) << fact << "\nin\n" << r.out;
  }
  const std::string schema = ZKP_SOURCE_DIR "/almanac/almanac.schema.json";
  writeFile(t.dir + "/a.json", r.out);
  EXPECT_EQ(check("schema " + schema, t.dir + "/a.json"), 0);
  // Told to a file, the same JSON and no text; the card file and every
  // other file stay as they were.
  std::filesystem::remove(t.dir + "/Show.html");
  const RunResult toFile = runZkp({"almanac", "career.zkj", "--json", "b.json"}, "", t.dir);
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(readFile(t.dir + "/b.json"), r.out);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(t.dir)) {
    files.push_back(e.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"a.json", "b.json", "career.zkj", "keys"}));
}

TEST_P(AlmanacCareer, TheTextFitsEightyColumns) {
  const Told t = play(GetParam());
  const RunResult r = runZkp({"almanac", t.journal});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("ZKP almanac of promoter")) << r.out;
  for (const std::string& line : split(r.out, '\n')) {
    std::size_t cells = 0;
    for (unsigned char c : line) cells += (c & 0xc0) != 0x80;
    EXPECT_LE(cells, 80u) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Careers, AlmanacCareer, ::testing::ValuesIn(kCareers),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Almanac, TheWebPageEscapesTheJournalsTextsAndLoadsNothing) {
  const std::string hostile = R"(<script>alert("x")</script> & 'y' <img src=http://e.example/>)";
  std::string typed;  // in a key script '<' starts a key's name
  for (char ch : hostile) typed += ch == '<' ? std::string("<lt>") : std::string(1, ch);
  const Career c{"", "12:00:00.00+7", typed + "\n\n" + show(kPlainCard, "x") + kKeys, ""};
  const Told t = play(c);
  const RunResult r = runZkp({"almanac", t.journal, "--html", t.dir + "/a.html"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = readFile(t.dir + "/a.html");
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;y&#39; "
                      "&lt;img src=http://e.example/&gt;"),
            std::string::npos);
  EXPECT_EQ(check("html", t.dir + "/a.html"), 0);
}

// The page in a real browser, at 1280 pixels: the screenshot stays in the
// build tree for a person to look at.
TEST(Almanac, TheWebPageShowsInABrowser) {
  const Told t = play(kCareers[0]);
  const std::string page = t.dir + "/a.html";
  ASSERT_EQ(runZkp({"almanac", t.journal, "--html", page}).status, 0);
  ASSERT_EQ(access("/usr/bin/chromium", X_OK), 0) << "scripts/install-deps.sh installs chromium";
  const std::string shot = ZKP_BUILD_DIR "/almanac-1280.png";
  std::filesystem::remove(shot);
  const std::string command =
      "/usr/bin/chromium --headless --disable-gpu --disable-background-networking "
      "--disable-component-update --disable-sync --no-first-run " +
      std::string(geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir=" + t.dir +
      "/profile --window-size=1280,2000 --screenshot=" + shot + " file://" + page +
      " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  struct stat st {};
  ASSERT_EQ(stat(shot.c_str(), &st), 0);
  EXPECT_GT(st.st_size, 10000) << "a screenshot of a page with charts";
}

TEST(Almanac, RefusesWhatReplayRefusesAndWritesNothing) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/bad.zkj", "zkp-journal 1 clock local\nsession 12:00:00.00\nnonsense\n");
  const RunResult replay = runZkp({"--replay", dir + "/bad.zkj"});
  const RunResult almanac =
      runZkp({"almanac", dir + "/bad.zkj", "--html", dir + "/a.html", "--json", dir + "/a.json"});
  EXPECT_EQ(almanac.status, 2);
  EXPECT_EQ(almanac.err, replay.err);
  EXPECT_EQ(almanac.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir + "/a.html"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/a.json"));
}

TEST(Almanac, RefusesToWriteOverTheJournalOrIntoNowhere) {
  const Told t = play(kCareers[1]);
  const std::string before = readFile(t.journal);
  for (const char* option : {"--html", "--json"}) {
    const RunResult r = runZkp({"almanac", t.journal, option, t.dir + "/./career.zkj"});
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_NE(r.err.find("is the journal itself"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(t.journal), before);
  }
  // A page that cannot be written: one line, a failing status, nothing
  // half-written left behind.
  if (geteuid() != 0) {  // root writes anywhere
    ::mkdir((t.dir + "/ro").c_str(), 0555);
    const RunResult r = runZkp({"almanac", t.journal, "--json", t.dir + "/ro/a.json"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(t.dir + "/ro"));
  }
  const RunResult missing = runZkp({"almanac", t.journal, "--json", t.dir + "/no/such/a.json"});
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
  EXPECT_TRUE(missing.err.starts_with("zkp: cannot write the JSON to ")) << missing.err;
  EXPECT_EQ(missing.out, "");
}

// The two pages may not be one file either, however the second is named.
TEST(Almanac, RefusesTwoPagesThatAreOneFile) {
  const Told t = play(kCareers[1]);
  ASSERT_EQ(symlink("out", (t.dir + "/lnk").c_str()), 0);
  ASSERT_EQ(symlink("lnk", (t.dir + "/lnk2").c_str()), 0);
  for (bool exists : {false, true}) {
    if (exists) writeFile(t.dir + "/out", "mine\n");
    for (const char* json : {"out", "./out", "lnk", "lnk2"}) {
      SCOPED_TRACE(std::string(json) + (exists ? " (out exists)" : ""));
      const RunResult r =
          runZkp({"almanac", "career.zkj", "--html", "out", "--json", json}, "", t.dir);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "zkp: --html 'out' and --json '" + std::string(json) +
                           "' are one file; give each page a file of its own\n");
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(std::filesystem::exists(t.dir + "/out"), exists);
      EXPECT_EQ(readFile(t.dir + "/out"), exists ? "mine\n" : "");
    }
  }
}

struct PageFile {
  std::string path;
  struct stat st {};
  explicit PageFile(std::string p) : path(std::move(p)) { lstat(path.c_str(), &st); }
};

// A page is written as a shell's `>` writes a file: through a link (a
// dangling one makes its target), to every hard link of it, with the
// file's mode and owner kept.
TEST(Almanac, APageIsWrittenAsTheShellWritesAFile) {
  const Told t = play(kCareers[1]);
  const std::string want = runZkp({"almanac", t.journal, "--json", "-"}).out;
  ASSERT_FALSE(want.empty());
  const bool root = geteuid() == 0;
  struct Case {
    const char* name;
    const char* page;     // the name given to --json
    const char* written;  // the file that must hold the page
    mode_t mode;          // the mode it must have (of the file made before)
  };
  const Case cases[] = {
      {"a link", "link.json", "real.json", 0640},
      {"a dangling link", "dangling.json", "made.json", 0644},
      {"a private page", "private.json", "private.json", 0600},
      {"a read-only page (root may write it)", "ro.json", "ro.json", 0444},
      {"a hard link", "hard.json", "hard2.json", 0644},
  };
  writeFile(t.dir + "/real.json", "old\n");
  chmod((t.dir + "/real.json").c_str(), 0640);
  ASSERT_EQ(symlink("real.json", (t.dir + "/link.json").c_str()), 0);
  ASSERT_EQ(symlink("made.json", (t.dir + "/dangling.json").c_str()), 0);
  writeFile(t.dir + "/private.json", "old\n");
  chmod((t.dir + "/private.json").c_str(), 0600);
  writeFile(t.dir + "/ro.json", "old\n");
  chmod((t.dir + "/ro.json").c_str(), 0444);
  writeFile(t.dir + "/hard.json", "old\n");
  chmod((t.dir + "/hard.json").c_str(), 0644);
  ASSERT_EQ(link((t.dir + "/hard.json").c_str(), (t.dir + "/hard2.json").c_str()), 0);
  const mode_t mask = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageFile before(t.dir + "/" + c.page);
    const RunResult r = runZkp({"almanac", "career.zkj", "--json", c.page}, "", t.dir);
    if (c.mode == 0444 && !root) {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "zkp: cannot write the JSON to 'ro.json': Permission denied\n");
      EXPECT_EQ(readFile(t.dir + "/ro.json"), "old\n");
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(t.dir + "/" + c.written), want);
    const PageFile after(t.dir + "/" + c.page);
    EXPECT_EQ(after.st.st_mode, before.st.st_mode) << "a link stays a link";
    EXPECT_EQ(PageFile(t.dir + "/" + c.written).st.st_mode & 07777, c.mode);
  }
  umask(mask);
  if (!root) return;
  // Root can give the page to another user, and the page keeps its owner.
  writeFile(t.dir + "/theirs.json", "old\n");
  ASSERT_EQ(chown((t.dir + "/theirs.json").c_str(), 12345, 12345), 0);
  const RunResult r = runZkp({"almanac", "career.zkj", "--json", "theirs.json"}, "", t.dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(t.dir + "/theirs.json"), want);
  const PageFile theirs(t.dir + "/theirs.json");
  EXPECT_EQ(theirs.st.st_uid, 12345u);
  EXPECT_EQ(theirs.st.st_gid, 12345u);
}

// What the user may not write is refused, the file left as it was: another
// user's read-only page in a directory that anyone may write, and another
// user's link in a sticky one (as the kernel's protected links have it).
TEST(Almanac, APageTheUserMayNotWriteIsRefused) {
  const Told t = play(kCareers[1]);
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give files to other users";
  ASSERT_EQ(chmod(t.dir.c_str(), 0777), 0);
  ASSERT_EQ(chmod(t.journal.c_str(), 0644), 0);
  writeFile(t.dir + "/root.json", "root's\n");
  ASSERT_EQ(chmod((t.dir + "/root.json").c_str(), 0444), 0);
  const RunResult r = runZkpAs(65534, {"almanac", "career.zkj", "--json", "root.json"}, t.dir);
  if (const char* why = notRunAs(r)) GTEST_SKIP() << why;
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zkp: cannot write the JSON to 'root.json': Permission denied\n");
  EXPECT_EQ(readFile(t.dir + "/root.json"), "root's\n");

  ASSERT_EQ(chmod(t.dir.c_str(), 01777), 0);
  writeFile(t.dir + "/target.json", "kept\n");
  ASSERT_EQ(symlink("target.json", (t.dir + "/planted.json").c_str()), 0);
  ASSERT_EQ(lchown((t.dir + "/planted.json").c_str(), 12345, 12345), 0);
  const RunResult planted = runZkp({"almanac", "career.zkj", "--json", "planted.json"}, "", t.dir);
  EXPECT_EQ(planted.status, 2);
  EXPECT_EQ(planted.err, "zkp: cannot write the JSON to 'planted.json': Permission denied\n");
  EXPECT_EQ(readFile(t.dir + "/target.json"), "kept\n");
}

// A user who may write a page but could not give a new file its group
// (the page's group is not theirs) has the page written in place.
TEST(Almanac, APageWhoseOwnerCannotBeGivenIsWrittenInPlace) {
  const Told t = play(kCareers[1]);
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give files to other users";
  const std::string want = runZkp({"almanac", t.journal, "--json", "-"}).out;
  ASSERT_EQ(chmod(t.dir.c_str(), 0777), 0);
  ASSERT_EQ(chmod(t.journal.c_str(), 0644), 0);
  const std::string page = t.dir + "/shared.json";
  writeFile(page, "old\n");
  ASSERT_EQ(chown(page.c_str(), 65534, 0), 0);
  ASSERT_EQ(chmod(page.c_str(), 0664), 0);
  const RunResult r = runZkpAs(65534, {"almanac", "career.zkj", "--json", "shared.json"}, t.dir);
  if (const char* why = notRunAs(r)) GTEST_SKIP() << why;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(page), want);
  const PageFile after(page);
  EXPECT_EQ(after.st.st_gid, 0u);
  EXPECT_EQ(after.st.st_mode & 07777, 0664u);
  for (const auto& e : std::filesystem::directory_iterator(t.dir)) {
    EXPECT_FALSE(e.path().filename().string().starts_with("shared.json."))
        << "left beside the page: " << e.path();
  }
}

// A page that is a FIFO with no reader fails at once; one with a reader is
// written to it.
TEST(Almanac, APageThatIsAFifoWithNoReaderFailsAtOnce) {
  const Told t = play(kCareers[1]);
  const std::string fifo = t.dir + "/page.html";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // Should the run wait for a reader after all, one comes after a while,
  // so that the test fails rather than hangs.
  const pid_t late = fork();
  if (late == 0) {
    sleep(5);
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buffer[4096];
    while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
    }
    _exit(0);
  }
  ASSERT_GT(late, 0);
  const RunResult r = runZkp({"almanac", "career.zkj", "--html", "page.html"}, "", t.dir);
  kill(late, SIGKILL);
  waitpid(late, nullptr, 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "zkp: cannot write the web page to 'page.html': it is a FIFO that nothing reads\n");
  EXPECT_EQ(r.out, "");
  // Standard output here is a pipe, reached through /proc's own links.
  const std::vector<std::string> before = filesIn(t.dir);
  const RunResult piped = runZkp({"almanac", "career.zkj", "--json", "/dev/stdout"}, "", t.dir);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(piped.out.starts_with(R"({"format":"zkp-almanac 1")")) << piped.out;
  EXPECT_EQ(filesIn(t.dir), before);
}

// A game writes its journal as it goes, a line at a time: read while a live
// game holds it, the journal is told up to its last whole line, that game
// still running. A torn last line that no game holds is an error with the
// way to repair it.
TEST(Almanac, AJournalALiveGameHoldsIsToldUpToItsLastWholeLine) {
  const Told t = play(kCareers[0]);
  const std::string whole = readFile(t.journal);
  writeFile(t.journal, whole + "key 12:0");
  const RunResult torn = runZkp({"almanac", "career.zkj", "--json", "-"}, "", t.dir);
  EXPECT_EQ(torn.status, 2);
  EXPECT_NE(torn.err.find("the line is cut short"), std::string::npos) << torn.err;
  EXPECT_NE(torn.err.find("use --resume 'career.zkj' --repair"), std::string::npos) << torn.err;

  const int held = open(t.journal.c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_SETLK, &lock), 0);
  const RunResult live = runZkp({"almanac", "career.zkj", "--json", "-"}, "", t.dir);
  const RunResult replay = runZkp({"--replay", "career.zkj", "--frames", "/dev/null"}, "", t.dir);
  close(held);
  EXPECT_EQ(live.status, 0) << live.err;
  EXPECT_NE(live.out.find(R"("games":[{"firstShow":1,"lastShow":2,"end":"running"}])"),
            std::string::npos)
      << live.out;
  EXPECT_EQ(live.out, runZkp({"almanac", "-", "--json", "-"}, whole).out);
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(readFile(t.journal), whole + "key 12:0");
}

}  // namespace
}  // namespace zkp::testing
