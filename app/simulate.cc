/*
 * Plays careers with the strategies' bots and writes their figures, keeps a single career as a
 * journal, or joins the figures of shards played apart. runSimulation picks one of these; a full
 * run goes from settingsOf through sim::simulate to writeFigures, and mergeShards ends in the same
 * writeFigures. GrowingFile takes the CSV rows while careers are played, and the JSON, page and
 * text are made from the outcome at the end. Ctrl+C sets a flag that sim::simulate is given, and a
 * partial outcome still gets its figures, with status 130.
 */
#include "app/simulate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/rosters.h"
#include "app/wiring.h"
#include "platform/diagnostic.h"
#include "platform/files.h"
#include "replay/journal_file.h"
#include "sim/bot.h"
#include "sim/career.h"
#include "sim/html.h"
#include "sim/json.h"
#include "sim/run.h"
#include "sim/strategies.h"

namespace zkp {
namespace {

// Set by the SIGINT handler and handed to sim::simulate. A signal handler may touch an atomic only
// if it is lock-free, so the assertion below stops the build where this one is not.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void stopSimulation(int) { interrupted.store(true); }

std::string strategyList() {
  std::string out;
  for (const sim::StrategyInfo& s : sim::strategies()) {
    // Lines the descriptions up at column 16: a name of 5 characters gets 11 spaces, and one of 15
    // or more still gets one.
    out += std::string(s.name) + std::string(16 - std::min<std::size_t>(15, s.name.size()), ' ') +
           std::string(s.description) + "\n";
  }
  return out;
}

// The progress line on a terminal: careers done, the rate, the time left.
class Progress {
 public:
  Progress(std::int64_t total, bool shown)
      : total_(total), shown_(shown), start_(std::chrono::steady_clock::now()) {}

  void operator()(std::int64_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // Draws at most once in 200 ms, but lets the call with the full count through, so the line
    // does not end on an older number.
    if (done < total_ && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // With 500 of 2000 careers done in 2 seconds, the rate is 250 a second and 1500 / 250 = 6
    // seconds are left; the guards avoid dividing by zero.
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
    std::fprintf(stderr, "\r%lld/%lld careers, %.0f a second, %.0f s left   ",
                 static_cast<long long>(done), static_cast<long long>(total_), rate, left);
    std::fflush(stderr);
  }
  void end() {
    if (shown_) std::fputs("\r\033[K", stderr);
  }

 private:
  std::int64_t total_;
  bool shown_;
  std::chrono::steady_clock::time_point start_, last_{};
};

sim::Settings settingsOf(const SimulateOptions& o, std::optional<Roster> roster) {
  sim::Settings s;
  s.roster = std::move(roster);
  s.careers = o.careers;
  s.years = o.years;
  s.strategies = o.strategies;
  s.seed = o.seed;
  // hardware_concurrency may return 0 where the count is not known, so at least one thread is
  // asked for.
  s.threads =
      o.threads ? *o.threads : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  s.shard = o.shard;
  s.shards = o.shards;
  return s;
}

std::string version() {
  std::string v = versionText();  // "zkp 1.2.3\n"
  v = v.substr(v.find(' ') + 1);
  while (!v.empty() && v.back() == '\n') v.pop_back();
  return v;
}

// A file written as it grows, into a new file beside its place, renamed
// over it once whole; a failed run leaves no half-written file there.
class GrowingFile {
 public:
  std::optional<std::string> open(const std::string& path, const char* what) {
    path_ = path;
    what_ = what;
    // mkstemp fills in the six X's in place, so temp_ then holds the real name. The file lies in
    // the same directory as path because rename cannot move it across file systems.
    temp_ = path + ".XXXXXX";
    const int fd = ::mkstemp(temp_.data());
    if (fd < 0) return failed(errno);
    file_ = ::fdopen(fd, "w");
    if (file_ == nullptr) {
      // close and unlink may change errno, so the cause is saved first.
      const int error = errno;
      ::close(fd);
      ::unlink(temp_.c_str());
      return failed(error);
    }
    return std::nullopt;
  }
  void write(const std::string& text) {
    if (file_ != nullptr && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
      // A failed write is only remembered here; finish reports it and drops the file, so callers
      // need not check each row.
      error_ = errno;
    }
  }
  // Closes and renames; or drops the new file where `keep` is false.
  std::optional<std::string> finish(bool keep) {
    // Nothing is open: no file was asked for, open failed, or finish has already run. So
    // runSimulation can call finish without --csv, and the destructor can follow an earlier
    // finish.
    if (file_ == nullptr) return std::nullopt;
    // The umask can only be read by setting it, so it is put back at once. mkstemp gives access to
    // the owner alone; with a umask of 022 the file gets the usual 0644 instead.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (error_ == 0 && ::fchmod(::fileno(file_), 0666 & ~mask) != 0) error_ = errno;
    // fclose flushes what is still buffered, so a full disk may show only now; it has to come
    // before the rename, which puts the finished file in place. The earlier error is kept if there
    // is one.
    if (std::fclose(file_) != 0 && error_ == 0) error_ = errno;
    file_ = nullptr;
    if (keep && error_ == 0 && std::rename(temp_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (!keep || error_ != 0) ::unlink(temp_.c_str());
    if (keep && error_ != 0) return failed(error_);
    return std::nullopt;
  }
  ~GrowingFile() { finish(false); }

 private:
  std::string failed(int error) const {
    return "zkp: cannot write " + std::string(what_) + " to '" + path_ +
           "': " + std::strerror(error);
  }
  std::string path_, temp_;
  const char* what_ = "";
  std::FILE* file_ = nullptr;
  int error_ = 0;
};

std::optional<std::string> refusedOutputs(const SimulateOptions& o) {
  for (const auto& [path, what] :
       {std::pair{&o.jsonPath, "the JSON"}, std::pair{&o.htmlPath, "the web page"},
        std::pair{&o.csvPath, "the CSV"}}) {
    if (!*path || **path == "-") continue;
    if (auto refusal = outputRefusal(**path, what)) return refusal;
  }
  return std::nullopt;
}

// The outputs of a run's figures: the JSON, the web page and the text
// (unless one of the others takes standard output).
int writeFigures(const SimulateOptions& o, const sim::Settings& settings,
                 const sim::Outcome& outcome) {
  if (o.jsonPath) {
    const std::string json = sim::figuresJson(settings, outcome, version());
    if (auto error = writeFileWhole(*o.jsonPath, json, "the JSON")) return refuse(*error);
  }
  if (o.htmlPath) {
    const std::string html = sim::figuresHtml(settings, outcome);
    if (auto error = writeFileWhole(*o.htmlPath, html, "the web page")) return refuse(*error);
  }
  // An unset path also differs from -, so the text is left out only when the JSON or the page goes
  // to standard output.
  if (o.jsonPath != "-" && o.htmlPath != "-") {
    if (auto error = writeFileWhole("-", sim::summaryText(settings, outcome), "the summary")) {
      return refuse(*error);
    }
  }
  // 130 is 128 plus 2, the number of SIGINT, as shells report a command ended by Ctrl+C.
  return outcome.partial ? 130 : 0;
}

// zkp simulate --career K --journal FILE: the one career, as a journal.
int writeCareer(const SimulateOptions& o, const std::optional<Roster>& roster) {
  // checkSimulate has made sure that --career comes with --journal and with one strategy, so both
  // optional values used here are set.
  const int strategy = o.strategies.front();
  const std::int64_t k = *o.career;
  const ScriptClockSetting clock = sim::careerClock(o.seed, k);
  auto created = JournalWriter::create(*o.journalPath, JournalHeader{clock, roster});
  const Roster& played = roster ? *roster : builtInRoster();
  if (auto* error = std::get_if<std::string>(&created)) return refuse(*error);
  auto writer = std::get<std::unique_ptr<JournalWriter>>(std::move(created));
  const std::unique_ptr<sim::Answers> answers =
      sim::makeAnswers(strategy, o.years, sim::careerDraws(o.seed, k), played);
  sim::ScreenBot bot(*answers);
  sim::CareerResult result;
  result.strategy = 0;
  result.career = k;
  sim::Tally tally(result);
  const RunEnd end = playBot(bot, bot, clock, played, *writer, tally);
  if (end.error) return refuse(*end.error);
  sim::Settings one;
  one.years = o.years;
  one.strategies = {strategy};
  if (auto error =
          writeFileWhole("-", sim::csvHeader() + sim::csvRows(one, result), "the career")) {
    return refuse(*error);
  }
  return 0;
}

// A shard's CSV, for a merge: beside its JSON, named as it is with .csv
// in place of .json (s1.json, s1.csv).
std::string csvBeside(const std::string& json) {
  const std::string stem = json.ends_with(".json") ? json.substr(0, json.size() - 5) : json;
  return stem + ".csv";
}

// zkp simulate merge: the shards' JSON joined into the whole run's figures.
int mergeShards(const SimulateOptions& o) {
  std::optional<sim::ReadRun> whole;
  std::vector<std::string> csvs;
  std::vector<bool> seen;
  for (const std::string& path : o.mergePaths) {
    std::string why;
    const std::optional<std::string> read0 = readWholeFile(path, std::size_t{256} << 20, why);
    if (!read0) {
      std::string line = "zkp: simulate merge: cannot read '" + path;
      line += "': ";
      line += why;
      return refuse(line);
    }
    const std::string& text = *read0;
    auto read = sim::readFiguresJson(text);
    if (auto* error = std::get_if<std::string>(&read)) {
      return refuse("zkp: simulate merge: " + path + ": " + *error);
    }
    sim::ReadRun& run = std::get<sim::ReadRun>(read);
    if (run.outcome.partial) return refuse("zkp: simulate merge: " + path + " is a partial run");
    // Shards of one run differ in their shard number; setting it to 1 in this copy keeps it out of
    // the comparison below.
    sim::Settings key = run.settings;
    key.shard = 1;
    if (!whole) {
      whole = run;
      whole->settings = key;
      // Starts from empty figures because the join below adds this first shard like the others;
      // keeping its own would count it twice.
      whole->outcome.figures = sim::Figures(key.strategies.size(), key.years);
      seen.assign(static_cast<std::size_t>(key.shards), false);
      csvs.assign(seen.size(), "");
    } else if (!(key == whole->settings) || run.version != whole->version) {
      return refuse("zkp: simulate merge: " + path +
                    " comes from other arguments or another version than " + o.mergePaths[0]);
    }
    if (seen[static_cast<std::size_t>(run.settings.shard - 1)]) {
      return refuse("zkp: simulate merge: shard " + std::to_string(run.settings.shard) +
                    " given twice");
    }
    seen[static_cast<std::size_t>(run.settings.shard - 1)] = true;
    whole->outcome.figures.join(run.outcome.figures);
    // Stored by shard number, not in the order of the command line, so that the CSV rows come out
    // in shard order.
    csvs[static_cast<std::size_t>(run.settings.shard - 1)] = csvBeside(path);
  }
  // With shards 1 and 3 of 3 given, seen[1] is still false and the message names shard 2/3.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (!seen[i]) {
      return refuse("zkp: simulate merge: shard " + std::to_string(i + 1) + "/" +
                    std::to_string(seen.size()) + " is missing");
    }
  }
  if (auto refusal = refusedOutputs(o)) return refuse(*refusal);
  sim::Settings settings = whole->settings;
  settings.shards = 1;
  if (o.csvPath) {
    GrowingFile csv;
    if (auto error = csv.open(*o.csvPath, "the CSV")) return refuse(*error);
    csv.write(sim::csvHeader());
    // The rows of each strategy, shard by shard: the whole run's order.
    for (int strategy : settings.strategies) {
      // The comma ends the name, so a strategy whose name only begins with this one does not
      // match.
      const std::string name = std::string(sim::strategies()[strategy].name) + ",";
      for (const std::string& path : csvs) {
        std::ifstream in(path);
        if (!in) return refuse("zkp: simulate merge: cannot read the CSV '" + path + "'");
        std::string line;
        // Skips the shard's header, since the header has been written once above.
        std::getline(in, line);
        while (std::getline(in, line)) {
          if (line.starts_with(name)) csv.write(line + "\n");
        }
      }
    }
    if (auto error = csv.finish(true)) return refuse(*error);
  }
  return writeFigures(o, settings, whole->outcome);
}

}  // namespace

int runSimulation(const SimulateOptions& o) {
  if (o.listStrategies) {
    std::fputs(strategyList().c_str(), stdout);
    return 0;
  }
  if (o.merge) return mergeShards(o);
  std::optional<Roster> roster;
  if (o.rosterPath) {
    auto read = loadRoster(*o.rosterPath);
    if (auto* error = std::get_if<std::string>(&read)) return refuse(*error);
    roster = std::get<Roster>(std::move(read));
  }
  if (o.career) return writeCareer(o, roster);
  if (auto refusal = refusedOutputs(o)) return refuse(*refusal);
  const sim::Settings settings = settingsOf(o, std::move(roster));
  const sim::CareerRange range = sim::shardRange(settings);
  GrowingFile csv;
  // Opened before the careers are played, so that a place that cannot be written to ends the run
  // at once.
  if (o.csvPath) {
    if (auto error = csv.open(*o.csvPath, "the CSV")) return refuse(*error);
    csv.write(sim::csvHeader());
  }
  Progress progress(range.size() * static_cast<std::int64_t>(settings.strategies.size()),
                    isatty(STDERR_FILENO) == 1);
  struct sigaction action {};
  action.sa_handler = stopSimulation;
  sigemptyset(&action.sa_mask);
  struct sigaction before {};
  // The handler stands only while careers are played; the one from before is put back afterwards,
  // so Ctrl+C acts as it did earlier while the figures are written.
  sigaction(SIGINT, &action, &before);
  std::function<void(const sim::CareerResult&)> each;
  if (o.csvPath) each = [&](const sim::CareerResult& c) { csv.write(sim::csvRows(settings, c)); };
  const sim::Outcome outcome = sim::simulate(
      settings, interrupted, [&](std::int64_t done) { progress(done); }, each);
  sigaction(SIGINT, &before, nullptr);
  progress.end();
  // Also reached after Ctrl+C: the rows written until then are kept, and the exit status tells
  // that the run was partial.
  if (auto error = csv.finish(true)) return refuse(*error);
  return writeFigures(o, settings, outcome);
}

}  // namespace zkp
