#include "tests/terminal/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "console/utf8.h"

namespace zkp::testing {
namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The settings of `options.env` first: a name's first setting is the one
// that counts.
std::vector<std::string> childEnvironment(const PtyOptions& options) {
  std::vector<std::string> env = options.env;
  env.emplace_back("PATH=/usr/local/bin:/usr/bin:/bin");
  env.push_back("TERM=" + options.term);
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

PtySession::PtySession(const PtyOptions& options) {
  vt_ = vterm_new(options.rows, options.cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &PtySession::onOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // Without this libvterm ignores the alternate screen, and a program seems
  // to keep its screen when it does not.
  vterm_screen_enable_altscreen(screen_, 1);
  callbacks_.settermprop = &PtySession::onProp;
  callbacks_.bell = &PtySession::onBell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is made before the fork.
  std::vector<std::string> args = options.argv;
  std::vector<std::string> env = childEnvironment(options);
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    // The program starts with every signal at its default and none blocked,
    // whatever the test runner was started with (a job put in the
    // background by a shell without job control has SIGINT and SIGQUIT
    // ignored, and the game keeps a signal ignored that it found ignored).
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid_ < 0) closed_ = true;
}

PtySession::~PtySession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

// Nothing goes back to the program: curses asks the terminal nothing under
// the TERMs tested, and libvterm would answer the Linux console's cursor
// shape sequence (ESC [?0c) as if it asked for the terminal's attributes.
void PtySession::onOutput(const char* bytes, std::size_t len, void* self) {
  auto* s = static_cast<PtySession*>(self);
  if (s->capture_) s->captured_.append(bytes, len);
}

int PtySession::onProp(VTermProp prop, VTermValue* value, void* self) {
  auto* s = static_cast<PtySession*>(self);
  if (prop == VTERM_PROP_ALTSCREEN) s->altScreen_ = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORVISIBLE) s->cursorVisible_ = value->boolean != 0;
  return 1;
}

int PtySession::onBell(void* self) {
  ++static_cast<PtySession*>(self)->bells_;
  return 1;
}

void PtySession::type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtySession::resize(int rows, int cols) {
  vterm_set_size(vt_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

bool PtySession::pump(int ms) {
  if (closed_) return false;
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, ms);
  if (ready <= 0) return ready == 0 || errno == EINTR;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) {
    // EIO: every descriptor of the child's side is closed.
    if (n < 0 && errno == EINTR) return true;
    closed_ = true;
    return false;
  }
  vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool PtySession::waitFor(const std::function<bool()>& done, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (done()) return true;
    if (msLeft(end) == 0) return false;
    if (!pump(msLeft(end))) return done();
  }
}

bool PtySession::waitForText(std::string_view text, int ms) {
  return waitFor(
      [&] {
        for (const std::string& r : rows()) {
          if (r.find(text) != std::string::npos) return true;
        }
        return false;
      },
      ms);
}

bool PtySession::waitForRow(int row, std::string_view text, int ms) {
  return waitFor([&] { return this->row(row) == text; }, ms);
}

int PtySession::waitExit(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (pump(msLeft(end)) && msLeft(end) > 0) {
  }
  while (pid_ > 0) {
    int status = 0;
    const pid_t got = waitpid(pid_, &status, WNOHANG);
    if (got == pid_) {
      pid_ = -1;
      return status;
    }
    if (msLeft(end) == 0) return -1;
    // The side is closed but the child not yet reaped: wait a little.
    poll(nullptr, 0, 2);
  }
  return -1;
}

std::vector<std::string> PtySession::rows() const {
  int rowCount = 0;
  int colCount = 0;
  vterm_get_size(vt_, &rowCount, &colCount);
  std::vector<std::string> out;
  for (int r = 0; r < rowCount; ++r) {
    std::string text;
    for (int c = 0; c < colCount; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
      if (cell.chars[0] == 0) {
        text += ' ';
        continue;
      }
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        appendUtf8(text, static_cast<char32_t>(cell.chars[i]));
      }
    }
    text.erase(text.find_last_not_of(' ') + 1);
    out.push_back(text);
  }
  return out;
}

std::string PtySession::dump() const {
  std::ostringstream s;
  s << "cursor " << cursorRow() << "," << cursorCol() << (altScreen_ ? " alternate" : " normal")
    << " screen:\n";
  int n = 0;
  for (const std::string& r : rows()) s << ++n << "|" << r << "\n";
  return s.str();
}

int PtySession::cursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int PtySession::cursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

std::string PtySession::bytesFor(VTermKey key) {
  capture_ = true;
  captured_.clear();
  vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
  capture_ = false;
  return captured_;
}

}  // namespace zkp::testing
