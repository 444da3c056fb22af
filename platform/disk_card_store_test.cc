#include "platform/disk_card_store.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zkp {
namespace {

namespace fs = std::filesystem;

// The disk takes no notice of the card operation a call serves.
constexpr CardPlace kPlace = CardPlace::OpenCard;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh directory for each test, removed afterwards. Others may enter it
// (but not write to it), so that a test can run as an unprivileged user.
class DiskCardStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zkp_card_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::permissions(dir_, fs::perms(0755));
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(DiskCardStoreTest, CreatesAMissingFileAndWritesEveryBlock) {
  const mode_t oldMask = ::umask(022);
  DiskCardStore store((dir_ / "Show.html").string());
  EXPECT_EQ(store.open(kPlace), CardFault::None);
  ::umask(oldMask);
  EXPECT_EQ(store.truncate(kPlace), CardFault::None);
  EXPECT_EQ(store.write(kPlace, bytesOf("ZKP Weekly\r\n")), CardFault::None);
  const std::string big(100000, 'x');
  EXPECT_EQ(store.write(kPlace, bytesOf(big)), CardFault::None);
  EXPECT_EQ(store.close(kPlace), CardFault::None);
  EXPECT_EQ(fileText(dir_ / "Show.html"), "ZKP Weekly\r\n" + big);
  EXPECT_EQ(fs::status(dir_ / "Show.html").permissions(), fs::perms(0644));
}

TEST_F(DiskCardStoreTest, KeepsAnOldFileUntilTruncated) {
  const fs::path path = dir_ / "Show.html";
  writeFile(path, "last week's much longer card");
  DiskCardStore store(path.string());
  ASSERT_EQ(store.open(kPlace), CardFault::None);
  EXPECT_EQ(fileText(path), "last week's much longer card");
  EXPECT_EQ(store.truncate(kPlace), CardFault::None);
  EXPECT_EQ(fileText(path), "");
  EXPECT_EQ(store.write(kPlace, bytesOf("new")), CardFault::None);
  EXPECT_EQ(store.close(kPlace), CardFault::None);
  EXPECT_EQ(fileText(path), "new");
}

TEST_F(DiskCardStoreTest, UsesShowHtmlInTheCurrentDirectoryByDefault) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  {
    DiskCardStore store;
    EXPECT_EQ(store.open(kPlace), CardFault::None);
    EXPECT_EQ(store.write(kPlace, bytesOf("card")), CardFault::None);
    EXPECT_EQ(store.close(kPlace), CardFault::None);
  }
  fs::current_path(old);
  EXPECT_EQ(fileText(dir_ / "Show.html"), "card");
}

TEST_F(DiskCardStoreTest, ReportsAPathThatCannotBeOpened) {
  fs::create_directory(dir_ / "Show.html");
  writeFile(dir_ / "plain", "");
  const struct {
    fs::path path;
    CardFault fault;
  } cases[] = {
      {dir_ / "Show.html", CardFault::PathFileAccess},  // a directory
      {dir_ / "missing" / "Show.html", CardFault::PathNotFound},
      {dir_ / "plain" / "Show.html", CardFault::PathNotFound},  // not a directory
  };
  for (const auto& c : cases) {
    DiskCardStore store(c.path.string());
    EXPECT_EQ(store.open(kPlace), c.fault) << c.path;
    EXPECT_EQ(store.close(kPlace), CardFault::None) << "nothing was open: " << c.path;
  }
}

TEST_F(DiskCardStoreTest, FollowsALinkToAFullDisk) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  fs::create_symlink("/dev/full", dir_ / "Show.html");
  DiskCardStore store((dir_ / "Show.html").string());
  ASSERT_EQ(store.open(kPlace), CardFault::None);
  EXPECT_EQ(store.truncate(kPlace), CardFault::None);  // a device has no length to cut
  EXPECT_EQ(store.write(kPlace, bytesOf("card")), CardFault::DiskFull);
  EXPECT_EQ(store.close(kPlace), CardFault::None);
}

// Opens `path` as the unprivileged user "nobody" in a child process (root
// passes every permission check) and gives the fault it met; nullopt when
// the child cannot become that user.
std::optional<CardFault> openAsNobody(const fs::path& path) {
  constexpr int kNoUser = 100;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
      ::_exit(kNoUser);
    }
    DiskCardStore store(path.string());
    ::_exit(static_cast<int>(store.open(kPlace)));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == kNoUser) {
    return std::nullopt;
  }
  return static_cast<CardFault>(WEXITSTATUS(status));
}

TEST_F(DiskCardStoreTest, ReportsPermissionDenied) {
  fs::create_directory(dir_ / "locked");
  fs::permissions(dir_ / "locked", fs::perms(0555));
  writeFile(dir_ / "Show.html", "read only");
  fs::permissions(dir_ / "Show.html", fs::perms(0444));
  for (const fs::path& path : {dir_ / "locked" / "Show.html", dir_ / "Show.html"}) {
    std::optional<CardFault> fault;
    if (::geteuid() == 0) {
      fault = openAsNobody(path);
      if (!fault) GTEST_SKIP() << "running as root and cannot become nobody";
    } else {
      DiskCardStore store(path.string());
      fault = store.open(kPlace);
    }
    EXPECT_EQ(fault, CardFault::PermissionDenied) << path;
  }
  EXPECT_EQ(fileText(dir_ / "Show.html"), "read only");
}

// A FIFO with no reader would hang open() for good: the store gives a fault
// at once (the child that opens it is stopped after 5 s if it hangs). With
// a reader, the card goes through the FIFO.
TEST_F(DiskCardStoreTest, AFifoWithNoReaderIsAFaultAtOnce) {
  const fs::path fifo = dir_ / "Show.html";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);
    DiskCardStore store(fifo.string());
    ::_exit(static_cast<int>(store.open(kPlace)));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "open() hung on a FIFO with no reader";
  EXPECT_EQ(static_cast<CardFault>(WEXITSTATUS(status)), CardFault::PathFileAccess);

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  DiskCardStore store(fifo.string());
  ASSERT_EQ(store.open(kPlace), CardFault::None);
  EXPECT_EQ(store.truncate(kPlace), CardFault::None);
  EXPECT_EQ(store.write(kPlace, bytesOf("card")), CardFault::None);
  EXPECT_EQ(store.close(kPlace), CardFault::None);
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 4);
  EXPECT_EQ(std::string(got, 4), "card");
  ::close(reader);
}

// A FIFO whose reader is slow to read: the writes wait for it, as a
// shell's `>` would, rather than failing because the pipe is full.
TEST_F(DiskCardStoreTest, WaitsForAFifoWhoseReaderIsSlow) {
  const fs::path fifo = dir_ / "Show.html";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
  DiskCardStore store(fifo.string());
  ASSERT_EQ(store.open(kPlace), CardFault::None);
  std::string got;
  std::thread drain([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
      got.append(buffer, static_cast<std::size_t>(n));
    }
  });
  // Several times what the pipe holds.
  std::string card;
  for (int i = 0; card.size() < 300'000; ++i) card += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(store.truncate(kPlace), CardFault::None);
  EXPECT_EQ(store.write(kPlace, bytesOf(card)), CardFault::None);
  EXPECT_EQ(store.close(kPlace), CardFault::None);
  drain.join();
  ::close(reader);
  EXPECT_EQ(got, card);
}

// In a world-writable sticky directory, a link that belongs neither to the
// player nor to the directory's owner is not followed, as the kernel's
// protected_symlinks has it (whether or not that is on); others are.
TEST_F(DiskCardStoreTest, RefusesAnotherUsersLinkInAStickyDirectory) {
  constexpr uid_t kOther = 65534;
  const uid_t me = ::geteuid();
  if (me == kOther) GTEST_SKIP() << "running as the other user";
  writeFile(dir_ / "target", "kept");
  struct Case {
    std::string name;
    fs::perms dirMode;
    uid_t dirOwner;
    uid_t linkOwner;
    CardFault fault;
  };
  const std::vector<Case> cases = {
      {"another user's link in a sticky directory", fs::perms(01777), me, kOther,
       CardFault::PermissionDenied},
      {"the player's own link", fs::perms(01777), me, me, CardFault::None},
      {"the directory owner's link", fs::perms(01777), kOther, kOther, CardFault::None},
      {"a directory that is not sticky", fs::perms(0777), me, kOther, CardFault::None},
      {"a sticky directory that others cannot write", fs::perms(01755), me, kOther,
       CardFault::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path sub = dir_ / "sub";
    fs::remove_all(sub);
    fs::create_directory(sub);
    fs::create_symlink(dir_ / "target", sub / "Show.html");
    if (::lchown((sub / "Show.html").c_str(), c.linkOwner, static_cast<gid_t>(-1)) != 0 ||
        ::chown(sub.c_str(), c.dirOwner, static_cast<gid_t>(-1)) != 0) {
      GTEST_SKIP() << "cannot give files to user " << kOther << " (not root)";
    }
    fs::permissions(sub, c.dirMode);
    DiskCardStore store((sub / "Show.html").string());
    ASSERT_EQ(store.open(kPlace), c.fault);
    if (c.fault == CardFault::None) {
      EXPECT_EQ(store.truncate(kPlace), CardFault::None);
      EXPECT_EQ(store.write(kPlace, bytesOf("card")), CardFault::None);
      EXPECT_EQ(store.close(kPlace), CardFault::None);
      EXPECT_EQ(fileText(dir_ / "target"), "card");
      writeFile(dir_ / "target", "kept");
    } else {
      EXPECT_EQ(fileText(dir_ / "target"), "kept");
    }
  }
}

}  // namespace
}  // namespace zkp
