// The options the parser takes are the options the --help text, the man
// page and the shell completion name: each one in all of them, and nothing
// else. A new option fails here until it is documented in all three. The
// README names no other option, and every command line that the README or
// the man page's examples show is one the parser takes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/modes.h"

namespace zkp {
namespace {

using Names = std::set<std::string>;

// Whether the program takes the command line, as it reads and checks it.
bool takes(const std::vector<std::string_view>& args) {
  return std::holds_alternative<Invocation>(readCommandLine(args));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Names namesOf(const std::vector<std::string_view>& list) {
  Names names;
  for (auto name : list) names.emplace(name);
  return names;
}

// The game's options, and those after `zkp almanac`.
Names gameOptions() { return namesOf(optionNames()); }
Names almanacOptions() { return namesOf(almanacOptionNames()); }
Names simulateOptions() { return namesOf(simulateOptionNames()); }

Names parserOptions() {
  Names names = gameOptions();
  names.merge(almanacOptions());
  names.merge(simulateOptions());
  return names;
}

// Every "--word" in a text.
Names mentioned(const std::string& text) {
  static const std::regex option("--[a-z][a-z0-9-]*");
  Names names;
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
    names.insert(it->str());
  }
  return names;
}

// Every short option ("-h") standing as a word of a text.
Names mentionedShort(const std::string& text) {
  static const std::regex option(R"re((?:^|[\s(\[|])(-[a-zA-Z])(?=[\s,.;:)\]|"]|$))re");
  Names names;
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
    names.insert((*it)[1].str());
  }
  return names;
}

Names shortOnes(const Names& names) {
  Names found;
  for (const std::string& name : names) {
    if (!name.starts_with("--")) found.insert(name);
  }
  return found;
}

Names longOnes(const Names& names) {
  Names found;
  for (const std::string& name : names) {
    if (name.starts_with("--")) found.insert(name);
  }
  return found;
}

// The lines of a text that do not start with a comment mark.
std::string withoutComments(const std::string& text, const std::string& mark) {
  std::istringstream in(text);
  std::string line;
  std::string out;
  while (std::getline(in, line)) {
    if (!line.starts_with(mark)) out += line + "\n";
  }
  return out;
}

// The man page as plain words: comments dropped, `\-` read as '-'.
std::string manPageText() {
  std::string text = withoutComments(readFile(ZKP_MAN_PAGE), ".\\\"");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// The help text's option lines ("  --script FILE  take ...", "  -h, --help
// ..."): each option with the value it names, empty for none, and what the
// help says of it (its line and the lines that go on from it).
struct HelpEntry {
  std::string value;
  std::string text;
};
std::map<std::string, HelpEntry> helpEntries() {
  static const std::regex entry(R"(^  (?:(-[a-z]), )?(--[a-z][a-z0-9-]*)(?: ([A-Z][^ ]*))?  )");
  std::map<std::string, HelpEntry> entries;
  std::istringstream in(helpText());
  std::string line;
  std::smatch m;
  std::vector<std::string> open;  // the names of the entry under way
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, entry)) {
      open = {m[2]};
      if (m[1].matched) open.push_back(m[1]);
      for (const std::string& name : open) entries[name].value = m[3];
    } else if (!line.starts_with(std::string(24, ' '))) {
      open.clear();
    }
    for (const std::string& name : open) entries[name].text += line + "\n";
  }
  return entries;
}

// The man page's entries: a .TP line, then `.B --name`, `.BI --name ...`
// or `.BR -x ", " --name`; each with its text, up to the next paragraph.
std::map<std::string, std::string> manPageEntries() {
  static const std::regex tag(R"re(^\.B[IR]? "?(?:(-[a-z])"? ", " )?(--[a-z][a-z0-9-]*))re");
  std::istringstream in(manPageText());
  std::string line;
  bool afterTp = false;
  std::map<std::string, std::string> entries;
  std::vector<std::string> open;
  std::smatch m;
  while (std::getline(in, line)) {
    if (afterTp && std::regex_search(line, m, tag)) {
      open = {m[2]};
      if (m[1].matched) open.push_back(m[1]);
    } else if (line.starts_with(".TP") || line.starts_with(".PP") || line.starts_with(".SH")) {
      open.clear();
    }
    for (const std::string& name : open) entries[name] += line + "\n";
    afterTp = line.starts_with(".TP");
  }
  return entries;
}

// The options that the man page says take '-' for a standard stream:
// "--html -" anywhere, or "(-: standard output)" in the option's entry.
Names manPageDashForms() {
  static const std::regex form(R"re((--[a-z][a-z0-9-]*)"? -(?![-a-zA-Z0-9]))re");
  static const std::regex inEntry(R"(\(\s*-\s*:)");
  const std::string text = manPageText();
  Names names;
  for (std::sregex_iterator it(text.begin(), text.end(), form), end; it != end; ++it) {
    names.insert((*it)[1].str());
  }
  for (const auto& [name, entry] : manPageEntries()) {
    if (std::regex_search(entry, inEntry)) names.insert(name);
  }
  return names;
}

template <typename Map>
Names keysOf(const Map& entries) {
  Names names;
  for (const auto& [name, value] : entries) names.insert(name);
  return names;
}

// The README, and the command lines it shows: every `zkp ...` in backticks
// and every indented line that starts with `zkp `.
std::string readmeText() { return readFile(ZKP_README); }

// A shown command line's arguments after `zkp`, up to the first
// redirection, pipe or comment; quotes and backslashes are not used in
// the lines shown, so words are split at blanks.
std::vector<std::string> argumentsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> args;
  std::string word;
  in >> word;  // zkp
  while (in >> word) {
    if (word == "|" || word == "#" || word.starts_with("<") || word.starts_with(">")) break;
    args.push_back(word);
  }
  return args;
}

std::vector<std::string> readmeCommands() {
  const std::string text = readmeText();
  std::vector<std::string> lines;
  static const std::regex inlineCode("`(zkp [^`]*)`");
  for (std::sregex_iterator it(text.begin(), text.end(), inlineCode), end; it != end; ++it) {
    lines.push_back(std::regex_replace((*it)[1].str(), std::regex("\\s+"), " "));
  }
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("    zkp ")) lines.push_back(line.substr(4));
  }
  return lines;
}

// The lines of the man page's examples (.EX to .EE) that run zkp.
std::vector<std::string> manPageCommands() {
  std::istringstream in(manPageText());
  std::vector<std::string> lines;
  std::string line;
  bool example = false;
  while (std::getline(in, line)) {
    if (line.starts_with(".EX")) example = true;
    if (line.starts_with(".EE")) example = false;
    if (example && line.starts_with("zkp ")) lines.push_back(line);
  }
  return lines;
}

// The options that the parser takes with '-' for standard input or output
// (`--script -`, `zkp almanac J --html -`).
Names dashOptions() {
  Names names;
  for (auto name : optionNames()) {
    if (takes({name, "-"})) names.emplace(name);
  }
  for (auto name : almanacOptionNames()) {
    if (takes({"almanac", "career.zkj", name, "-"})) names.emplace(name);
  }
  for (auto name : simulateOptionNames()) {
    if (takes({"simulate", name, "-"})) names.emplace(name);
  }
  return names;
}

TEST(OptionDocsTest, ManPageNamesEveryDashFormAndNoOther) {
  EXPECT_EQ(manPageDashForms(), dashOptions())
      << "each option that takes '-' says so in packaging/zkp.6.in, and no other";
  EXPECT_TRUE(dashOptions().contains("--html"));
}

TEST(OptionDocsTest, HelpListsEveryOptionAndNoOther) {
  EXPECT_EQ(keysOf(helpEntries()), parserOptions())
      << "each option of app/command_line.cc needs one line in the --help text";
  EXPECT_EQ(mentioned(helpText()), longOnes(parserOptions()));
  EXPECT_EQ(mentionedShort(helpText()), shortOnes(parserOptions()));
}

TEST(OptionDocsTest, ManPageDescribesEveryOptionAndNoOther) {
  EXPECT_EQ(keysOf(manPageEntries()), parserOptions())
      << "each option needs an entry under OPTIONS in packaging/zkp.6.in";
  EXPECT_EQ(mentioned(manPageText()), longOnes(parserOptions()));
  // Only the options' own section: the examples run other commands too.
  const std::string text = manPageText();
  const std::size_t from = text.find("\n.SH OPTIONS");
  const std::size_t to = text.find("\n.SH ", from + 1);
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(mentionedShort(text.substr(from, to - from)), shortOnes(parserOptions()));
}

// Where the man page lets an option's FILE be '-', the help says so too.
TEST(OptionDocsTest, HelpNamesEveryStandardStreamFormOfTheManPage) {
  const Names forms = manPageDashForms();
  EXPECT_TRUE(forms.contains("--html")) << "the man page names '--html -'";
  const auto help = helpEntries();
  for (const std::string& name : forms) {
    ASSERT_TRUE(help.contains(name)) << name;
    EXPECT_NE(help.at(name).text.find("'-'"), std::string::npos)
        << "the --help line of " << name << " should say what '-' means:\n"
        << help.at(name).text;
  }
}

TEST(OptionDocsTest, ReadmeNamesNoOtherOption) {
  const Names named = mentioned(readmeText());
  Names unknown;
  for (const auto& name : named) {
    if (!parserOptions().contains(name)) unknown.insert(name);
  }
  EXPECT_EQ(unknown, Names{}) << "README.md names options that zkp does not take";
  EXPECT_FALSE(named.empty());
}

TEST(OptionDocsTest, EveryCommandLineShownIsOneTheParserTakes) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> sources = {
      {"README.md", readmeCommands()}, {"packaging/zkp.6.in", manPageCommands()}};
  for (const auto& [file, lines] : sources) {
    EXPECT_GE(lines.size(), 5u) << file << ": its command lines were not found";
    for (const auto& line : lines) {
      SCOPED_TRACE(testing::Message() << file << ": " << line);
      const std::vector<std::string> words = argumentsOf(line);
      const std::vector<std::string_view> args(words.begin(), words.end());
      const auto read = readCommandLine(args);
      if (const auto* error = std::get_if<std::string>(&read)) ADD_FAILURE() << *error;
    }
  }
}

// The completion as bash runs it, with bash-completion loaded: what it
// offers for the words typed so far, the last one being completed.
class CompletionTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("option_docs_test." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "cwd");
    std::ofstream(dir_ / "cwd" / "career.zkj") << "zkp-journal 1 clock local\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the completion in bash for `zkp WORDS...`, the cursor at the end.
  Names complete(const std::vector<std::string>& words) const {
    const std::filesystem::path script = dir_ / "complete.sh";
    {
      std::ofstream out(script);
      out << "source '" ZKP_BASH_COMPLETION "'\n"
          << "source '" ZKP_COMPLETION "'\n"
          << "cd '" << (dir_ / "cwd").string() << "'\n"
          << "COMP_WORDS=(zkp";
      for (const auto& w : words) out << " '" << w << "'";
      out << ")\n"
          << "COMP_CWORD=" << words.size() << "\n"
          << "COMP_LINE=\"${COMP_WORDS[*]}\"\n"
          << "COMP_POINT=${#COMP_LINE}\n"
          << "_zkp zkp\n"
          << "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    }
    Names offered;
    FILE* out = ::popen(("bash '" + script.string() + "' 2>&1").c_str(), "r");
    if (out == nullptr) return offered;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), out) != nullptr) {
      std::string word = buffer.data();
      if (word.ends_with('\n')) word.pop_back();
      if (!word.empty()) offered.insert(word);
    }
    EXPECT_EQ(::pclose(out), 0);
    return offered;
  }

  std::filesystem::path dir_;
};

TEST_F(CompletionTest, OffersEveryOptionAndNoOther) {
  EXPECT_EQ(complete({"-"}), gameOptions())
      << "each option needs its word in packaging/zkp.bash-completion";
  EXPECT_EQ(complete({"almanac", "career.zkj", "-"}), almanacOptions())
      << "each option after almanac needs its word in packaging/zkp.bash-completion";
  EXPECT_EQ(complete({"--scr"}), Names{"--script"});
  EXPECT_EQ(complete({"simulate", "-"}), simulateOptions())
      << "each option after simulate needs its word in packaging/zkp.bash-completion";
  EXPECT_EQ(complete({"simulate", "m"}), Names{"merge"});
  EXPECT_EQ(complete({"alm"}), Names{"almanac"});
  EXPECT_EQ(complete({"almanac", ""}), Names{"career.zkj"});
  EXPECT_EQ(mentioned(withoutComments(readFile(ZKP_COMPLETION), "#")), longOnes(parserOptions()));
}

// After an option, what --help says it takes: a FILE gets file names,
// another value nothing to offer, no value the options again.
TEST_F(CompletionTest, CompletesWhatEachOptionTakes) {
  for (const auto& [option, entry] : helpEntries()) {
    SCOPED_TRACE(option);
    const Names offered = complete({option, ""});
    if (entry.value == "FILE") {
      EXPECT_EQ(offered, Names{"career.zkj"});
    } else if (!entry.value.empty()) {
      EXPECT_EQ(offered, Names{});
    } else {
      EXPECT_EQ(offered, gameOptions());
    }
  }
}

}  // namespace
}  // namespace zkp
