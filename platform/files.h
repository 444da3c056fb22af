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

namespace zkp {

// The whole content of the file at `path` ("-": standard input), at most
// `limit` bytes; nullopt with `why` set when it cannot be read (a
// directory, a read error, more than `limit` bytes).
std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit,
                                         std::string& why);

// The name that writing `path` reaches, as a shell's `>` reaches it:
// symbolic links followed, each target read from the link's own directory,
// up to the first name that is no link (which need not exist: a dangling
// link's target is the file a write makes). `path` itself when it is no
// link; nullopt with errno set (ELOOP) for a loop or a chain too long.
std::optional<std::string> writtenPath(const std::string& path);

// True for a symbolic link that the kernel's protected_symlinks would not
// follow: one in a world-writable sticky directory (such as /tmp) that
// belongs neither to the user nor to the directory's owner. Outputs keep
// that rule even where the protection is off.
bool isProtectedLink(const std::string& path);

// Where `path` is a symbolic link whose chain ends at no file: that name,
// for an error line; nullopt otherwise.
std::optional<std::string> danglingTarget(const std::string& path);

// Which file a name stands for: a regular file's device and inode (or, for
// a name that does not exist yet, its directory's and the name, links
// followed to the name a write would make), so that two names of one file
// can be told. "-" stands for standard input or output as `standardOutput`
// says. nullopt for anything but a regular file (a terminal, a pipe, a
// device), which two names may well share.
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

// Writes `bytes` to `path` whole ("-": standard output), treating the file
// as a shell's `>` would: through symbolic links (a dangling one makes its
// target; a protected one, see isProtectedLink, is refused), refused where
// the user may not write the file, its mode and owner kept. A regular file
// is written into a new file beside it, given the old one's mode and owner,
// then renamed over it, so that a failed write leaves no half-written file;
// where that cannot keep them (the owner cannot be given, the directory
// takes no new file, the file has other hard links) it is emptied and
// written in place. What is no regular file (a device, a FIFO) is written
// as it is; a FIFO with no reader fails at once. nullopt on success, else
// an error line naming `what` is written there.
std::optional<std::string> writeFileWhole(const std::string& path, std::string_view bytes,
                                          const char* what);

// Opens `path` for writing ("-": standard output), creating it where it is
// missing but not yet emptying it (see emptyOutputFile), so that a run
// refused after it was opened leaves it as it was; `*made` tells whether
// this call made the file. An error line naming `what` is written there
// ("frames", "the cast").
std::variant<OutputFile, std::string> openOutputFile(const std::string& path, const char* what,
                                                     bool* made);
// Empties a file from openOutputFile, once the run is sure to start;
// what has no length to cut (a device, a pipe) is left as it is.
void emptyOutputFile(std::FILE* file);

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
