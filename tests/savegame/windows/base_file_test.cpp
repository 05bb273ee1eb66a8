#include "savegame/base_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "platform/error.h"
#include "support/game.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

using kistwart::testing::TempDir;
using kistwart::testing::file_bytes;
using kistwart::testing::make_directory;
using kistwart::testing::read_file;
using kistwart::testing::sample_base;
using kistwart::testing::write_file;
using Bytes = std::vector<std::uint8_t>;

using kistwart::testing::eight_bases;

Bytes bytes_of(const BaseRecord& record) { return file_bytes({record}); }

// Gives the message of the RuntimeError's code alone, without the detail; an exception of another
// type passes through and fails the test.
std::string error_text(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return std::string(message(error.code()));
  }
  return "";
}

// The message and the plain words of the failure `action` ends with.
std::string failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return std::string(message(error.code())) + " | " + error.detail();
  }
  // No message reads like this, so an action that wrongly succeeds shows plainly in the failed
  // comparison.
  return "no failure";
}

// GoogleTest builds a new fixture for each test, so a savegame directory made in one test is not
// seen by the next.
class WindowsBaseFileTest : public ::testing::Test {
 protected:
  // The directory has to exist before the file can be written into it. The returned path is for
  // looking at the file directly, past BaseFile.
  std::string make_base(const Bytes& bytes, const std::string& directory = "GAME_1") {
    make_directory(dir / directory);
    const std::string path = dir / (directory + "/BASE.DAT");
    write_file(path, bytes);
    return path;
  }
  TempDir dir;
};

// Base n starts at (n - 1) * kRecordSize: the write of base 5 replaces the bytes from 4 *
// kRecordSize on and leaves the four records before it, the three after it and the 50 bytes at the
// end as they were.
TEST_F(WindowsBaseFileTest, RecordsAreReadAndWrittenAtTheirOffsetsAlone) {
  std::vector<BaseRecord> bases = eight_bases();
  const Bytes after(50, 0xA5);  // bytes past the eighth record are never touched
  Bytes original = file_bytes(bases);
  original.insert(original.end(), after.begin(), after.end());
  const std::string path = make_base(original);
  BaseFile file = BaseFile::open(1, dir.path());
  EXPECT_EQ(file.access(), BaseFile::Access::kReadWrite);
  for (int n = 1; n <= 8; ++n) {
    BaseRecord record;
    file.read(n, record);
    EXPECT_EQ(bytes_of(record), bytes_of(bases[static_cast<std::size_t>(n - 1)])) << "base " << n;
  }
  bases[4] = sample_base("Saved");
  bases[4].counts[7] = 255;
  file.write(5, bases[4]);
  file.close();
  Bytes expected = file_bytes(bases);
  expected.insert(expected.end(), after.begin(), after.end());
  EXPECT_EQ(read_file(path), expected);
}

// A file may be shorter than eight records: what lies past its end reads as zeros, and a write
// past the end fills the gap with zeros.
TEST_F(WindowsBaseFileTest, ShortFileReadsWithZerosAndGrowsByWrite) {
  const std::vector<BaseRecord> bases = eight_bases();
  Bytes original = file_bytes({bases[0], bases[1]});
  original.resize(kRecordSize + 8);  // the file ends 8 bytes into base 2
  const std::string path = make_base(original);
  BaseFile file = BaseFile::open(1, dir.path());
  BaseRecord record;
  file.read(2, record);
  // Base 2 has 8 bytes in the file; the other kRecordSize - 8 are expected as zeros.
  Bytes second(kRecordSize, 0);
  std::copy_n(original.begin() + kRecordSize, 8, second.begin());
  EXPECT_EQ(bytes_of(record), second);
  // Base 4 lies wholly past the end, which is no failure. The record still holds what the read of
  // base 2 left, so the read must overwrite it in full.
  file.read(4, record);
  EXPECT_EQ(bytes_of(record), Bytes(kRecordSize, 0));

  file.write(3, bases[2]);
  file.close();
  Bytes expected = original;
  // The write of base 3 starts at 2 * kRecordSize while the file ended at kRecordSize + 8, so
  // kRecordSize - 8 zeros come between, and the file ends up three records long.
  expected.resize(2 * kRecordSize, 0);
  const Bytes third = bytes_of(bases[2]);
  expected.insert(expected.end(), third.begin(), third.end());
  EXPECT_EQ(read_file(path), expected);
}

TEST_F(WindowsBaseFileTest, NamesInAnyCaseAreTheSameNames) {
  // The filler byte proves that this file was found: a base file newly created by the opening
  // would be empty and read as zeros.
  make_base(Bytes(kRecordSize, 0x41), "game_3");
  BaseFile file = BaseFile::open(3, dir.path());
  BaseRecord record;
  file.read(1, record);
  EXPECT_EQ(record.name[0], 0x41);
}

// Opening creates the file at once, before any write, but only inside a directory that exists; a
// missing directory is refused, as the next test shows.
TEST_F(WindowsBaseFileTest, MissingBaseFileIsCreatedEmpty) {
  make_directory(dir / "GAME_4");
  BaseFile file = BaseFile::open(4, dir.path());
  EXPECT_EQ(file.access(), BaseFile::Access::kReadWrite);
  EXPECT_EQ(file.path(), dir / "GAME_4/BASE.DAT");
  file.close();
  EXPECT_TRUE(testing::exists(dir / "GAME_4/BASE.DAT"));
  EXPECT_EQ(read_file(dir / "GAME_4/BASE.DAT").size(), 0U);
}

// Each refusal reads as its message, with what failed on which path in the system's words.
TEST_F(WindowsBaseFileTest, RefusalsSayWhatFailedOnWhichPath) {
  make_directory(dir / "GAME_2/BASE.DAT");
  write_file(dir / "GAME_5", Bytes(10, 1));
  const std::string held = make_base(file_bytes(eight_bases()), "GAME_6");
  // Another program that holds the file without sharing it.
  HANDLE holder = ::CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Without the holder the opening of GAME_6 would succeed and its case would test nothing. Its
  // share mode of 0 makes other openings fail with a sharing violation.
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::string where = dir.path() + ": ";
  const std::pair<int, std::string> cases[] = {
      {3, "Path not found | cannot open GAME_3 in " + where},       // no such directory
      {5, "Path not found | cannot open GAME_5 in " + where},       // a file where the directory should be
      {2, "Path/File access error | cannot open GAME_2/BASE.DAT: "},  // BASE.DAT is a directory
      {6, "Permission denied | cannot open GAME_6/BASE.DAT: "},       // held by another program
  };
  for (const auto& [savegame, start] : cases) {
    const std::string failure = failure_of([&] { BaseFile::open(savegame, dir.path()); });
    // The system's own words follow, in the system's language.
    EXPECT_TRUE(failure.starts_with(start) && failure.size() > start.size() + 3) << failure;
  }
  ::CloseHandle(holder);
  // A refused opening must not leave a new savegame directory behind.
  EXPECT_FALSE(testing::exists(dir / "GAME_3"));
}

// The plain line's words agree with the report above it: a savegame directory not found is a path
// not found, whatever the system calls it (wine: "File not found").
TEST_F(WindowsBaseFileTest, AMissingSavegameDirectoryIsAPathNotFoundInThePlainLineToo) {
  const std::string start = "Path not found | cannot open GAME_3 in " + dir.path() + ": ";
  // Windows' English words for ERROR_PATH_NOT_FOUND, and wine's.
  const std::string failure = failure_of([&] { BaseFile::open(3, dir.path()); });
  EXPECT_TRUE(failure == start + "The system cannot find the path specified" || failure == start + "Path not found")
      << failure;
}

TEST_F(WindowsBaseFileTest, AReadOnlyFileOpensForReadingAndRefusesASave) {
  const std::vector<BaseRecord> bases = eight_bases();
  const Bytes original = file_bytes(bases);
  const std::string path = make_base(original);
  ASSERT_NE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY), 0);
  // Tries the attribute with a plain opening for writing, since the test means something only
  // where the system enforces it.
  HANDLE probe = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    ::CloseHandle(probe);
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "the read-only attribute bars no writer here (wine run as root)";
  }
  // The optional lets reset() end the BaseFile before the attribute is taken off. The results are
  // kept in locals and checked once the file is writable again.
  std::optional<BaseFile> file;
  file.emplace(BaseFile::open(1, dir.path()));
  const BaseFile::Access access = file->access();
  BaseRecord record;
  file->read(1, record);
  const std::string saved = error_text([&] { file->write(1, bases[4]); });
  file.reset();
  ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(access, BaseFile::Access::kReadOnly);
  EXPECT_EQ(bytes_of(record), bytes_of(bases[0]));
  EXPECT_EQ(saved, "Path/File access error");
  EXPECT_EQ(read_file(path), original);
}

// The same system error can read differently by what was being done: ERROR_DISK_FULL is "Path/File
// access error" from open_error but "Disk full" from transfer_error.
TEST(WindowsBaseFileErrors, SystemErrorsReadAsMessages) {
  struct Case {
    DWORD error;
    std::string_view opening;
    std::string_view transfer;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, "Path not found", "Path/File access error"},
      {ERROR_PATH_NOT_FOUND, "Path not found", "Path/File access error"},
      {ERROR_INVALID_NAME, "Path not found", "Path/File access error"},
      {ERROR_TOO_MANY_OPEN_FILES, "Too many files", "Path/File access error"},
      {ERROR_ACCESS_DENIED, "Path/File access error", "Path/File access error"},
      {ERROR_SHARING_VIOLATION, "Permission denied", "Permission denied"},
      {ERROR_LOCK_VIOLATION, "Permission denied", "Permission denied"},
      {ERROR_WRITE_PROTECT, "Path/File access error", "Permission denied"},
      {ERROR_DISK_FULL, "Path/File access error", "Disk full"},
      {ERROR_HANDLE_DISK_FULL, "Path/File access error", "Disk full"},
      {ERROR_NOT_READY, "Disk not ready", "Disk not ready"},
      {ERROR_CRC, "Disk-media error", "Disk-media error"},
      {ERROR_GEN_FAILURE, "Device I/O error", "Device I/O error"},
      {ERROR_DEV_NOT_EXIST, "Device unavailable", "Device unavailable"},
      {ERROR_INVALID_HANDLE, "Path/File access error", "Path/File access error"},
  };
  for (const Case& c : cases) {
    // DWORD is unsigned and the functions are given an int; these codes are small, so the cast
    // keeps their values.
    const int error = static_cast<int>(c.error);
    EXPECT_EQ(message(open_error(error)), c.opening) << "error " << c.error;
    EXPECT_EQ(message(transfer_error(error)), c.transfer) << "error " << c.error;
  }
}

}  // namespace
}  // namespace kistwart
