#pragma once
// The program's own files, named on its command line: the key script read
// whole before the game starts, and the frames and cast files written as it
// goes. "-" names standard input or output.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/key.h"

namespace zkp {

// The whole content of the file at `path` ("-": standard input); nullopt
// with errno set when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// The keys of the key script at `path` ("-": standard input), or an error
// line ready to show (no line end): the file cannot be read, or where it
// cannot be parsed, as FILE:LINE:COLUMN.
std::variant<std::vector<Key>, std::string> loadKeyScript(const std::string& path);

// Closes an output file, standard output excepted.
struct OutputCloser {
  void operator()(std::FILE* f) const;
};
using OutputFile = std::unique_ptr<std::FILE, OutputCloser>;

// True when both paths name one existing file (a link or another spelling
// of the same path included).
bool sameFile(const std::string& a, const std::string& b);

// Writes `bytes` to `path` whole ("-": standard output): into a new file
// beside it, then renamed over it, so that a failed write leaves no
// half-written file in its place. nullopt on success, else an error line
// naming `what` is written there.
std::optional<std::string> writeFileWhole(const std::string& path, std::string_view bytes,
                                          const char* what);

// Opens `path` for writing, emptied ("-": standard output), or an error
// line naming `what` is written there ("frames", "the cast").
std::variant<OutputFile, std::string> openOutputFile(const std::string& path, const char* what);

}  // namespace zkp
