#include "app/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/game_loop.h"
#include "app/options.h"
#include "console/console.h"
#include "console/random.h"
#include "platform/clocks.h"
#include "platform/disk_card_store.h"
#include "platform/frame_writer.h"
#include "platform/key_script.h"
#include "platform/terminal/terminal.h"

namespace zkp {
namespace {

// Script mode draws nothing and rings nothing.
class NoDisplay : public Display {
 public:
  void present(const Screen&) override {}
  void bell() override {}
};

int usageError(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 2;
}

std::optional<std::string> readAll(const std::string& path) {
  if (path == "-") {
    std::ostringstream s;
    s << std::cin.rdbuf();
    if (std::cin.bad()) return std::nullopt;
    return s.str();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The keys of a key script, or an error line.
std::variant<std::vector<Key>, std::string> loadScript(const std::string& path) {
  const std::optional<std::string> bytes = readAll(path);
  if (!bytes) {
    return "zkp: cannot read key script '" + path + "': " + std::strerror(errno);
  }
  auto parsed = parseKeyScript(*bytes);
  if (auto* e = std::get_if<KeyScriptError>(&parsed)) {
    return "zkp: " + path + ":" + std::to_string(e->line) + ":" + std::to_string(e->column) +
           ": " + e->message;
  }
  return std::get<std::vector<Key>>(std::move(parsed));
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr && f != stdout) std::fclose(f);
  }
};

}  // namespace

int runProgram(std::span<const std::string_view> args) {
  auto parsed = parseOptions(args);
  if (auto* error = std::get_if<std::string>(&parsed)) return usageError(*error);
  const Options& options = std::get<Options>(parsed);
  if (options.help) return std::fputs(helpText().c_str(), stdout), 0;
  if (options.version) return std::fputs(versionText().c_str(), stdout), 0;

  // Everything that can refuse the command line does so before the game.
  std::optional<ScriptKeyboard> script;
  if (options.scriptPath) {
    auto keys = loadScript(*options.scriptPath);
    if (auto* error = std::get_if<std::string>(&keys)) return usageError(*error);
    script.emplace(std::get<std::vector<Key>>(std::move(keys)));
  }
  std::unique_ptr<std::FILE, FileCloser> framesFile;
  if (options.framesPath) {
    framesFile.reset(*options.framesPath == "-" ? stdout
                                                : std::fopen(options.framesPath->c_str(), "w"));
    if (!framesFile) {
      return usageError("zkp: cannot write frames to '" + *options.framesPath +
                        "': " + std::strerror(errno));
    }
  }
  std::unique_ptr<Terminal> terminal;
  if (!script) {
    std::string error;
    terminal = Terminal::open(&error);
    if (!terminal) return usageError("zkp: " + error);
  }

  LocalClock localClock;
  std::optional<ScriptClock> scriptClock;
  if (options.clock) scriptClock.emplace(*options.clock);
  Clock& clock = scriptClock ? static_cast<Clock&>(*scriptClock) : localClock;

  Keyboard& keys = script ? static_cast<Keyboard&>(*script) : *terminal;
  std::optional<SteppingKeyboard> stepping;
  if (scriptClock) stepping.emplace(keys, *scriptClock);
  NoDisplay noDisplay;
  Display& display = terminal ? static_cast<Display&>(*terminal) : noDisplay;
  DiskCardStore card;
  std::optional<FrameWriter> frames;
  if (framesFile) frames.emplace(framesFile.get());

  Console console({stepping ? static_cast<Keyboard&>(*stepping) : keys, display, card,
                   frames ? &*frames : nullptr});
  Random random(clock);
  Game game{GameState{}, console, random};
  runGame(game);
  if (terminal) terminal->finish(console.screen());
  return 0;
}

}  // namespace zkp
