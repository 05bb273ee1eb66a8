// What POSIX files a whole write meets: links, FIFOs, devices, /dev/zero, a file-size limit, and
// the temporaries of killed runs.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"
#include "savegame/base_file.h"
#include "savegame/base_file_calls.h"
#include "savegame/whole_file.h"
#include "support/child.h"
#include "support/game.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

using testing::read_file;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

std::string text_of(const std::string& path) {
  const Bytes bytes = read_file(path);
  return {bytes.begin(), bytes.end()};
}

std::set<std::string> names_in(const std::string& directory) {
  const std::vector<std::string> names = file_calls::entries_of(directory);
  return {names.begin(), names.end()};
}

mode_t kind_of(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// The detail `action` fails with, or "written".
std::string outcome(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.detail();
  }
  return "written";
}

TEST(ExportTarget, AFileOrANewNameIsReplacedWholeALinkFollowedToItsTarget) {
  TempDir dir;
  testing::write_file(dir / "old.csv", Bytes(5000, 'o'));
  ASSERT_EQ(::chmod((dir / "old.csv").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("old.csv", (dir / "link.csv").c_str()), 0);
  ASSERT_EQ(::symlink("sub/made.csv", (dir / "dangling.csv").c_str()), 0);
  testing::make_directory(dir / "sub");

  for (const std::string name : {"new.csv", "old.csv", "link.csv", "dangling.csv"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(outcome([&] { write_where_pointed(dir / name, "csv of " + name); }), "written");
    EXPECT_EQ(text_of(dir / name), "csv of " + name);
  }
  EXPECT_EQ(kind_of(dir / "link.csv"), S_IFLNK) << "the link stays";
  EXPECT_EQ(kind_of(dir / "dangling.csv"), S_IFLNK);
  EXPECT_EQ(text_of(dir / "sub/made.csv"), "csv of dangling.csv");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "old.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640U) << "the rights stay";
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"dangling.csv", "link.csv", "new.csv", "old.csv", "sub"}));
}

TEST(ExportTarget, AFifoOrADeviceIsWrittenIntoAndStaysWhatItIs) {
  TempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string read_back;
  std::thread reader([&] { read_back = text_of(fifo); });
  EXPECT_EQ(outcome([&] { write_where_pointed(fifo, "through the pipe"); }), "written");
  reader.join();
  EXPECT_EQ(read_back, "through the pipe");
  EXPECT_EQ(kind_of(fifo), S_IFIFO);

  EXPECT_EQ(outcome([&] { write_where_pointed("/dev/full", "x"); }), "cannot write /dev/full: " + system_words(ENOSPC));
  EXPECT_EQ(kind_of("/dev/full"), S_IFCHR);
  testing::make_directory(dir / "folder");
  EXPECT_EQ(outcome([&] { write_where_pointed(dir / "folder", "x"); }), "cannot write " + (dir / "folder") + ": a directory");

  // A device node of one's own (the null device's numbers) needs root to be made.
  const std::string device = dir / "null";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "mknod needs root";
  EXPECT_EQ(outcome([&] { write_where_pointed(device, "gone"); }), "written");
  EXPECT_EQ(kind_of(device), S_IFCHR) << "a device never becomes a file";
}

TEST(ExportTarget, StandardOutputIsWrittenIntoEvenWhereItIsAFile) {
  TempDir dir;
  const std::string path = dir / "out.csv";
  const auto report = testing::run_in_child(dir.path(), false, [&] {
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) return std::string("no standard output");
    struct stat before {};
    ::fstat(STDOUT_FILENO, &before);
    write_where_pointed("/dev/stdout", "as standard output");
    struct stat after {};
    ::stat(path.c_str(), &after);
    return std::string(before.st_ino == after.st_ino ? "same file" : "replaced");
  });
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(*report, "same file");
  EXPECT_EQ(text_of(path), "as standard output");
}

TEST(DevZero, IsNeitherATextFileNorABaseFileToBeReadWhole) {
  EXPECT_EQ(outcome([] { read_whole_file("/dev/zero"); }), "cannot read /dev/zero: larger than 1 MiB");
  TempDir dir;
  testing::make_directory(dir / "GAME_1");
  ASSERT_EQ(::symlink("/dev/zero", (dir / "GAME_1/BASE.DAT").c_str()), 0);
  BaseFile file = BaseFile::open(1, dir.path());
  EXPECT_EQ(file.read_all(), std::string(kBaseCount * kRecordSize, '\0'));
  EXPECT_EQ(outcome([&] { file.write_records(std::vector<RecordChange>{{1, BaseRecord{}, BaseRecord{}}}); }),
            "cannot write GAME_1/BASE.DAT: not a regular file");
}

TEST(RecordsWritePosix, ALinkedBaseFileIsReplacedAtItsTargetWithItsRights) {
  TempDir dir;
  const std::vector<BaseRecord> bases = testing::eight_bases("Base ");
  testing::make_directory(dir / "saves");
  testing::write_file(dir / "saves/base.dat", testing::file_bytes(bases));
  ASSERT_EQ(::chmod((dir / "saves/base.dat").c_str(), 0600), 0);
  testing::make_directory(dir / "GAME_1");
  ASSERT_EQ(::symlink("../saves/base.dat", (dir / "GAME_1/BASE.DAT").c_str()), 0);
  BaseFile file = BaseFile::open(1, dir.path());
  RecordChange change{2, bases[1], bases[1]};
  change.written.counts[9] = 9;
  file.write_records(std::vector<RecordChange>{change});
  std::vector<BaseRecord> expected = bases;
  expected[1] = change.written;
  EXPECT_EQ(read_file(dir / "saves/base.dat"), testing::file_bytes(expected));
  EXPECT_EQ(kind_of(dir / "GAME_1/BASE.DAT"), S_IFLNK);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "saves/base.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600U);
  EXPECT_EQ(names_in(dir / "saves"), std::set<std::string>{"base.dat"});
}

TEST(RecordsWritePosix, AWritePastTheFileSizeLimitIsRolledBack) {
  TempDir dir;
  const std::vector<BaseRecord> bases = {testing::sample_base("One")};
  const std::string path = testing::write_game(dir, 1, bases);
  const auto report = testing::run_in_child(dir.path(), false, [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{400, 400};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
    BaseFile file = BaseFile::open(1, dir.path());
    RecordChange grows{2, BaseRecord{}, testing::sample_base("Two")};
    return outcome([&] { file.write_records(std::vector<RecordChange>{grows}); });
  });
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(*report, "cannot write GAME_1/BASE.DAT: " + system_words(EFBIG));
  EXPECT_EQ(read_file(path), testing::file_bytes(bases));
  EXPECT_EQ(names_in(dir / "GAME_1"), std::set<std::string>{"BASE.DAT"});
}

TEST(StaleTemporaries, OnlyThoseOfProcessesGoneAreRemoved) {
  TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process that is gone now
  const std::string gone = std::to_string(child);
  const std::string running = std::to_string(::getppid());
  for (const std::string& name : std::vector<std::string>{"BASE.DAT", ".BASE.DAT." + gone + ".0", ".BASE.DAT." + gone + ".12", ".BASE.DAT." + running + ".0",
                                 ".BASE.DAT.x.0", ".BASE.BAK." + gone + ".0", ".OTHER.DAT." + gone + ".0"}) {
    testing::write_file(dir / name, {'t'});
  }
  remove_stale_temporaries(dir / "BASE.DAT");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"BASE.DAT", ".BASE.DAT." + running + ".0", ".BASE.DAT.x.0",
                                                         ".BASE.BAK." + gone + ".0", ".OTHER.DAT." + gone + ".0"}));
}

}  // namespace
}  // namespace kistwart
