#pragma once
// The program's own files, named on its command line: the key script read
// whole before the game starts, and the frames and cast files written as it
// goes. "-" names standard input or output.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/key.h"

namespace zkp {

// The most a key script may hold.
inline constexpr std::size_t kMaxKeyScriptBytes = std::size_t{64} << 20;

// The whole content of the file at `path` ("-": standard input), at most
// `limit` bytes; nullopt with `why` set when it cannot be read (a
// directory, a read error, more than `limit` bytes).
std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit,
                                         std::string& why);

// The keys of the key script at `path` ("-": standard input), or an error
// line ready to show (no line end): the file cannot be read, or where it
// cannot be parsed, as FILE:LINE:COLUMN. At most kMaxKeyScriptBytes.
std::variant<std::vector<Key>, std::string> loadKeyScript(const std::string& path);

// Which file a name stands for: a regular file's device and inode (or, for
// a name that does not exist yet, its directory's and the name), so that
// two names of one file can be told. "-" stands for standard input or
// output as `standardOutput` says. nullopt for anything but a regular file
// (a terminal, a pipe, a device), which two names may well share.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  std::string name;  // for a file yet to be made: its name in that directory

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> fileIdentity(const std::string& path, bool standardOutput);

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

// The error line that openOutputFile would give for `path`, foreseen
// without touching the file (for a run that checks everything before it
// makes any file); nullopt when none is foreseen, though the open itself
// may still fail.
std::optional<std::string> outputRefusal(const std::string& path, const char* what);

// The errno value that opening the file at `path` for writing would meet,
// foreseen without touching anything: the file is a directory or may not
// be written, or its folder is missing or may not be written in. `fresh`:
// the file is to be made new, so that one already there is EEXIST. 0 when
// none is foreseen.
int foreseenWriteError(const std::string& path, bool fresh);

}  // namespace zkp
