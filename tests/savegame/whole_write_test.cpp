// Writes of whole files: the backup and an import's records land whole or not at all, after the
// file at the path and every changed record were checked; the lock of one writer at a time.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/error.h"
#include "savegame/backup.h"
#include "savegame/base_file.h"
#include "savegame/base_file_calls.h"
#include "savegame/whole_file.h"
#include "support/game.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

using testing::eight_bases;
using testing::file_bytes;
using testing::read_file;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

std::set<std::string> names_in(const std::string& directory) {
  const std::vector<std::string> names = file_calls::entries_of(directory);
  return {names.begin(), names.end()};
}

// The system's calls, logged: "write", "sync" (of a file, then of its directory), "rename";
// `failing` names the one that fails.
SaveCalls logged_calls(std::string& log, std::string_view failing = "") {
  auto note = [&log](std::string_view step) {
    log += (log.empty() ? "" : ", ") + std::string(step);
    return step;
  };
  SaveCalls calls;
  calls.write = [=](FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    if (note("write") == failing) return Transfer{0, file_calls::kDiskFull};
    return file_calls::write_at(file, bytes, offset);
  };
  calls.sync = [=](FileHandle file) { return note("sync") == failing ? file_calls::kDiskFull : file_calls::sync(file); };
  calls.rename = [=](const std::string& from, const std::string& to) {
    return note("rename") == failing ? file_calls::kDiskFull : file_calls::rename_over(from, to);
  };
  return calls;
}

TEST(WholeWrite, TheBackupIsSyncedBeforeItsRenameAndAFailureLeavesTheOldOne) {
  const struct {
    std::string_view failing;
    std::string_view log;
    bool written;
  } cases[] = {
      {"", "write, sync, rename", true},
      {"write", "write", false},
      {"sync", "write, sync", false},
      {"rename", "write, sync, rename", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("failing: " + std::string(c.failing));
    TempDir dir;
    testing::write_file(dir / "BASE.DAT", {'n'});
    testing::write_file(dir / "BASE.BAK", {'o', 'l', 'd'});
    std::string log;
    try {
      write_backup(dir / "BASE.DAT", "as read", logged_calls(log, c.failing));
      EXPECT_TRUE(c.written);
    } catch (const RuntimeError& error) {
      EXPECT_FALSE(c.written) << error.detail();
    }
    // A system that syncs its directories syncs the folder after the rename.
    int folder_syncs = 0;
    file_calls::sync_directory(dir.path(), [&](FileHandle) {
      ++folder_syncs;
      return 0;
    });
    EXPECT_EQ(log, std::string(c.log) + (c.written && folder_syncs > 0 ? ", sync" : ""));
    const Bytes backup = read_file(dir / "BASE.BAK");
    EXPECT_EQ(std::string(backup.begin(), backup.end()), c.written ? "as read" : "old");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"BASE.BAK", "BASE.DAT"})) << "a temporary was left";
  }
}

class RecordsWrite : public ::testing::Test {
 protected:
  RecordsWrite() : bases_(eight_bases("Base ")), path_(testing::write_game(dir_, 1, bases_)) {}

  BaseFile open() const { return BaseFile::open(1, dir_.path()); }

  // Base n with count 0 changed to `count`, as an import asks.
  RecordChange change(int n, std::int16_t count) const {
    RecordChange change{n, bases_[static_cast<std::size_t>(n - 1)], bases_[static_cast<std::size_t>(n - 1)]};
    change.written.counts[0] = count;
    return change;
  }

  // The detail the write ends with, or "written".
  static std::string outcome(const std::function<void()>& write) {
    try {
      write();
    } catch (const RuntimeError& error) {
      return error.detail();
    }
    return "written";
  }

  TempDir dir_;
  std::vector<BaseRecord> bases_;
  std::string path_;
};

TEST_F(RecordsWrite, ChangedRecordsLandInOneNewFileBesideWhatAnotherProgramWroteElsewhere) {
  BaseFile file = open();
  // Another program writes base 8 meanwhile: its record is carried as it is now.
  std::vector<BaseRecord> now = bases_;
  now[7].counts[3] = 99;
  testing::write_file(path_, file_bytes(now));
  const std::vector<RecordChange> changes = {change(1, 11), change(2, 22), change(3, 33)};
  file.write_records(changes);

  for (const RecordChange& c : changes) now[static_cast<std::size_t>(c.base_number - 1)] = c.written;
  EXPECT_EQ(read_file(path_), file_bytes(now));
  EXPECT_EQ(names_in(dir_ / "GAME_1"), std::set<std::string>{"BASE.DAT"});
  EXPECT_EQ(file.path_state(), PathState::kOpenedFile) << "the new file is the one open now";
  BaseRecord first;
  file.read(1, first);
  EXPECT_EQ(first.counts[0], 11);
}

TEST_F(RecordsWrite, AFileOtherThanReadWritesNothingAndSaysWhichBase) {
  const struct {
    std::string_view what;
    std::function<bool(const std::string&)> meanwhile;  // false: the system would not have it done
    std::string detail;
  } cases[] = {
      {"a changed record",
       [&](const std::string& path) {
         std::vector<BaseRecord> changed = bases_;
         changed[1].counts[40] = 77;
         testing::write_file(path, file_bytes(changed));
         return true;
       },
       "GAME_1/BASE.DAT changed by another program since it was read (base 2)"},
      {"a file put in its place",
       [&](const std::string& path) {
         testing::write_file(path + ".new", file_bytes(bases_));
         if (file_calls::rename_over(path + ".new", path) == 0) return true;
         file_calls::remove_file(path + ".new");
         return false;
       },
       "GAME_1/BASE.DAT was replaced by another program since it was read"},
      {"a file deleted",
       [](const std::string& path) {
         file_calls::remove_file(path);
         return !testing::exists(path);
       },
       "GAME_1/BASE.DAT was deleted since it was read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    testing::write_file(path_, file_bytes(bases_));
    BaseFile file = open();
    // Windows keeps a file that is open where it is.
    if (!c.meanwhile(path_)) continue;
    const Bytes before = read_file(path_);
    const std::vector<RecordChange> changes = {change(1, 11), change(2, 22)};
    EXPECT_EQ(outcome([&] { file.write_records(changes); }), c.detail);
    EXPECT_EQ(read_file(path_), before);
  }
}

TEST_F(RecordsWrite, ADeletedFileIsWrittenAnewWholeFromWhatWasRead) {
  BaseFile file = open();
  const std::string as_read = file.read_all();
  file_calls::remove_file(path_);
  const std::vector<RecordChange> changes = {change(3, 33)};
  file.write_anew(as_read, changes);
  std::vector<BaseRecord> expected = bases_;
  expected[2] = changes[0].written;
  EXPECT_EQ(read_file(path_), file_bytes(expected));
  EXPECT_EQ(file.path_state(), PathState::kOpenedFile);
}

TEST_F(RecordsWrite, AFileFarLargerThanAnyGamesIsReadOnlyToItsRecordsAndKeepsItsTail) {
  Bytes large = file_bytes(bases_);
  for (std::size_t i = 0; large.size() < kWholeFileLimit + 5000; ++i) large.push_back(static_cast<std::uint8_t>(i * 7));
  testing::write_file(path_, large);
  BaseFile file = open();
  const std::string all = file.read_all();
  EXPECT_EQ(all, std::string(large.begin(), large.begin() + kBaseCount * kRecordSize));
  file.write_records(std::vector<RecordChange>{change(8, 88)});
  Bytes expected = large;
  const auto record = change(8, 88).written.to_bytes();
  std::copy(record.begin(), record.end(), expected.begin() + 7 * kRecordSize);
  EXPECT_EQ(read_file(path_), expected);
}

TEST_F(RecordsWrite, OneKistwartHoldsTheLockAtATime) {
  BaseFile editor = open();
  BaseFile import = open();
  const FileLock first = editor.try_lock();
  if (first == FileLock::kNotHad) GTEST_SKIP() << "this file system keeps no locks";
  EXPECT_EQ(first, FileLock::kHeld);
  EXPECT_EQ(import.try_lock(), FileLock::kHeldElsewhere);
  // Replaced by another program, the file is opened anew: the lock goes with it.
  testing::write_file(path_ + ".new", file_bytes(bases_));
  file_calls::rename_over(path_ + ".new", path_);
  editor.reopen();
  EXPECT_EQ(open().try_lock(), FileLock::kHeldElsewhere);
  editor.close();
  EXPECT_EQ(open().try_lock(), FileLock::kHeld);
}

TEST(WholeFile, ATextFileIsReadUpToItsLimit) {
  TempDir dir;
  const std::string path = dir / "big.csv";
  testing::write_file(path, Bytes(1000, 'x'));
  EXPECT_EQ(read_whole_file(path, 1000).size(), 1000U);
  try {
    read_whole_file(path, 999);
    ADD_FAILURE() << "a file past its limit was read";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.detail(), "cannot read " + path + ": larger than 999 bytes");
  }
  testing::write_file(path, Bytes(kTextFileLimit + 1, 'x'));
  try {
    read_whole_file(path);
    ADD_FAILURE() << "a file past its limit was read";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.detail(), "cannot read " + path + ": larger than 1 MiB");
  }
}

}  // namespace
}  // namespace kistwart
