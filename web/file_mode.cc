// The file-creation mask of the browser edition's programs. Emscripten's C
// library starts with a mask of 0777, so every file the program makes (a
// page written beside its name and renamed into place, with 0666 less the
// mask) would have no permission bits at all: unreadable on Node's real
// files, and on the page's in-memory ones. The programs start with the
// mask of the Node process instead, 022 in the browser, as a shell gives.
// Linked into each program as a source of its own, so that the linker
// keeps it though nothing calls it.

#include <emscripten.h>
#include <sys/stat.h>

// clang-format off
EM_JS(int, zkp_process_umask, (), {
  return typeof process !== 'undefined' && process.umask ? process.umask() : 0o022;
});
// clang-format on

namespace {

__attribute__((constructor)) void startWithTheProcessMask() {
  ::umask(static_cast<mode_t>(zkp_process_umask()));
}

}  // namespace
