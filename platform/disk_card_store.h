#pragma once
// The show card file on disk. Every failure comes back as the CardFault
// that the console reports; nothing is retried beyond an interrupted or
// partial write.

#include <cstdint>
#include <span>
#include <string>

#include "console/seams.h"

namespace zkp {

class DiskCardStore : public CardStore {
 public:
  // `path` is taken relative to the current directory at open().
  explicit DiskCardStore(std::string path = "Show.html") : path_(std::move(path)) {}
  ~DiskCardStore() override;
  DiskCardStore(const DiskCardStore&) = delete;
  DiskCardStore& operator=(const DiskCardStore&) = delete;

  // Opens the file for writing, creating it (mode 0666 less the umask) when
  // missing; an existing file keeps its bytes. Symbolic links are followed
  // as a shell's `>` follows them, except one in a world-writable sticky
  // directory that belongs neither to the player nor to the directory's
  // owner (PermissionDenied, as the kernel's protected_symlinks has it). A
  // FIFO with no reader or a device that is not there is PathFileAccess at
  // once, never a wait. Precondition: not open.
  CardFault open(CardPlace place) override;
  // Empties the open file. A file that cannot be emptied because it is no
  // regular file (a device such as /dev/full) is left as it is.
  CardFault truncate(CardPlace place) override;
  // Writes all of `bytes` at the file's end.
  CardFault write(CardPlace place, std::span<const std::uint8_t> bytes) override;
  // Closes the file; it counts as closed even when closing reports a fault.
  // Closing a store that is not open does nothing.
  CardFault close(CardPlace place) override;

 private:
  CardFault closeFile();

  std::string path_;
  int fd_ = -1;  // the open file, or -1
};

}  // namespace zkp
