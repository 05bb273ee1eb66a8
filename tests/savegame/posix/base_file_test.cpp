/*
 * Reads and writes base records in real files below scratch directories and compares the bytes on
 * disk with bytes computed here. A test lays down pattern bytes, opens a savegame by number, acts
 * through BaseFile and then reads the file afresh. Failures arrive as RuntimeError, which
 * error_text turns into the message, or "" for success. Cases that need other rights or a
 * file-size limit run in a child process that hands back one line of text, so the test's own
 * process keeps its rights and limits. The last tests check the error tables without files.
 */
#include "savegame/base_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"
#include "support/child.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

using kistwart::testing::kNoChildReason;
using kistwart::testing::run_in_child;
using kistwart::testing::TempDir;
using kistwart::testing::exists;
using kistwart::testing::make_directory;
using kistwart::testing::read_file;
using kistwart::testing::write_file;
using Bytes = std::vector<std::uint8_t>;

// Eight records of 292 bytes, 2336 in all. A file may be shorter or longer than this, and tests
// below cover both.
constexpr std::size_t kFullFile = 8 * kRecordSize;
constexpr std::string_view kAccessError = "Path/File access error";

// Bytes that differ from their neighbours and from one record to the next, so that a shifted,
// swapped or skipped byte shows. `seed` gives a second, different pattern.
Bytes pattern(std::size_t size, std::uint32_t seed = 0) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    // The 32-bit product wraps around and its top byte is kept. Position 0 with seed 0 gives 0x9E,
    // which is not zero, so a record cut from the start of the pattern does not pass for an empty
    // slot. A seed shifts the sequence: seed 5 starts with the byte that seed 0 has at position 5.
    const auto spread = (static_cast<std::uint32_t>(i) + 1 + seed) * 2654435761U;
    bytes[i] = static_cast<std::uint8_t>(spread >> 24);
  }
  return bytes;
}

// The range must lie within `bytes`; nothing is checked or cut down here.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t size) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
          bytes.begin() + static_cast<std::ptrdiff_t>(from + size)};
}

Bytes bytes_of(const BaseRecord& record) {
  const auto bytes = record.to_bytes();
  return {bytes.begin(), bytes.end()};
}

// Takes the first 292 bytes and ignores the rest, so `bytes` must hold at least that many.
BaseRecord record_of(const Bytes& bytes) {
  return BaseRecord::from_bytes(
      std::span<const std::uint8_t, kRecordSize>(bytes.data(), kRecordSize));
}

// Bases count from 1: base 1 starts at 0, base 3 at 584. offset(n + 1) is also the length of a
// file that ends with base n.
std::size_t offset(int n) { return static_cast<std::size_t>(n - 1) * kRecordSize; }

// The message an action ends with, or "" when it goes through.
std::string error_text(const std::function<void()>& action) {
  // Only RuntimeError is turned into text. Another kind of exception passes through and fails the
  // test that called.
  try {
    action();
  } catch (const RuntimeError& error) {
    return std::string(message(error.code()));
  }
  return "";
}

std::vector<std::string> entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  // readdir promises no order, so the names are sorted to compare equal with a list written out in
  // a test. A directory that cannot be opened gives an empty list, like one without entries.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(BaseRecord, FieldsLieAtTheirOffsets) {
  Bytes bytes = pattern(kRecordSize);
  // Counts little-endian and signed: counts(0) -1, counts(1) 300, counts(94) -32768, counts(95) 32767.
  const std::pair<std::size_t, std::int16_t> counts[] = {
      {0, -1}, {1, 300}, {94, -32768}, {95, 32767}};
  // Count i lies at 96 + 2 * i, low byte first: count 1 is at 98, and 300 = 0x012C is stored as 2C
  // 01. The last one, count 95, is at 286, so the counts end at 288, where the tail begins.
  const std::pair<std::size_t, std::array<std::uint8_t, 2>> stored[] = {
      {96, {0xFF, 0xFF}}, {98, {0x2C, 0x01}}, {284, {0x00, 0x80}}, {286, {0xFF, 0x7F}}};
  for (const auto& [at, pair] : stored) {
    std::copy(pair.begin(), pair.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }

  const BaseRecord record = record_of(bytes);
  EXPECT_EQ(Bytes(record.name.begin(), record.name.end()), slice(bytes, 0, 16));
  EXPECT_EQ(Bytes(record.facilities.begin(), record.facilities.end()), slice(bytes, 16, 80));
  EXPECT_EQ(Bytes(record.tail.begin(), record.tail.end()), slice(bytes, 288, 4));
  for (std::size_t i = 2; i < 94; ++i) {
    // The shift binds tighter than the |, so the second byte becomes the high one. The cast then
    // makes the value signed, as FF FF has to read as -1. Counts 0, 1, 94 and 95 are left to the
    // loop below, which has their values written out.
    const auto stored_count = static_cast<std::int16_t>(bytes[96 + 2 * i] | bytes[97 + 2 * i] << 8);
    EXPECT_EQ(record.counts[i], stored_count) << "counts " << i;
  }
  for (const auto& [i, count] : counts) EXPECT_EQ(record.counts[i], count) << "counts " << i;
  EXPECT_EQ(bytes_of(record), bytes);

  EXPECT_FALSE(record.empty_slot());
  // The first byte of the name alone decides: the other 291 bytes still hold their pattern, and
  // the slot counts as empty.
  bytes[0] = 0;
  EXPECT_TRUE(record_of(bytes).empty_slot());
}

// Each test gets a fixture of its own and with it a fresh scratch directory, so files left by one
// test are not seen by the next.
class BaseFileTest : public ::testing::Test {
 protected:
  // GAME_<n>/BASE.DAT below the scratch directory, with these bytes.
  std::string make_base(const Bytes& bytes, int n = 1) {
    make_directory(dir / ("GAME_" + std::to_string(n)));
    const std::string path = dir / ("GAME_" + std::to_string(n) + "/BASE.DAT");
    // Tests that loop call this again for the same savegame and rely on the file then holding
    // exactly these bytes, whatever the round before wrote.
    write_file(path, bytes);
    return path;
  }
  BaseFile open(int n = 1) const { return BaseFile::open(n, dir.path()); }

  TempDir dir;
};

TEST_F(BaseFileTest, UntouchedRecordsWriteBackByteForByte) {
  const Bytes original = pattern(kFullFile);
  const std::string path = make_base(original);
  BaseFile file = open();
  for (int n = 1; n <= 8; ++n) {
    BaseRecord record;
    file.read(n, record);
    EXPECT_EQ(bytes_of(record), slice(original, offset(n), kRecordSize)) << "base " << n;
    // Writing back what was just read has to leave the file as it was, including bytes no field
    // gives a meaning to.
    file.write(n, record);
  }
  file.close();
  EXPECT_EQ(read_file(path), original);
}

TEST_F(BaseFileTest, SaveWritesItsRecordAndNothingElse) {
  // Seed 77 makes this record differ from the eight in the file, so a save that did nothing or hit
  // the wrong slot would show.
  const BaseRecord saved = record_of(pattern(kRecordSize, 77));
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("base " + std::to_string(n));
    Bytes expected = pattern(kFullFile);
    const std::string path = make_base(expected);
    // The BaseFile is a temporary and is gone at the end of this statement, before the file is
    // read back.
    open().write(n, saved);
    const Bytes record = bytes_of(saved);
    std::copy(record.begin(), record.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(offset(n)));
    EXPECT_EQ(read_file(path), expected);
  }
}

TEST_F(BaseFileTest, ShortFileReadsWithZerosAndGrowsByWrite) {
  // 300 bytes are all of base 1 and the first 8 bytes of base 2. Bases 3 to 8 lie wholly past the
  // end.
  const Bytes original = pattern(300);
  const std::string path = make_base(original);
  BaseFile file = open();
  BaseRecord record;
  file.read(1, record);
  EXPECT_EQ(bytes_of(record), slice(original, 0, kRecordSize));

  Bytes base2 = slice(original, 292, 8);
  base2.resize(kRecordSize, 0);
  BaseRecord second;
  file.read(2, second);
  EXPECT_EQ(bytes_of(second), base2);
  for (int n = 3; n <= 8; ++n) {
    file.read(n, record);
    EXPECT_EQ(bytes_of(record), Bytes(kRecordSize, 0)) << "base " << n;
    EXPECT_TRUE(record.empty_slot()) << "base " << n;
  }
  EXPECT_EQ(read_file(path), original) << "reading changed the file";

  file.write(2, second);
  Bytes grown = original;
  // The write fills base 2 up to its end at 584 and no further; the file is not stretched to eight
  // records.
  grown.resize(offset(3), 0);
  EXPECT_EQ(read_file(path), grown);
}

TEST_F(BaseFileTest, BytesAfterTheEighthRecordAreNeverTouched) {
  // The extra 100 bytes belong to no base. They have to survive even a write of base 8, which ends
  // right where they begin.
  const Bytes original = pattern(kFullFile + 100);
  const std::string path = make_base(original);
  BaseFile file = open();
  const BaseRecord saved = record_of(pattern(kRecordSize, 5));
  BaseRecord record;
  file.read(8, record);
  EXPECT_EQ(bytes_of(record), slice(original, offset(8), kRecordSize));
  for (int n = 1; n <= 8; ++n) file.write(n, saved);

  const Bytes after = read_file(path);
  ASSERT_EQ(after.size(), original.size());
  EXPECT_EQ(slice(after, kFullFile, 100), slice(original, kFullFile, 100));
  EXPECT_EQ(slice(after, offset(8), kRecordSize), bytes_of(saved));
}

TEST_F(BaseFileTest, EmptyFileReadsAsEmptySlotsAndStaysEmpty) {
  const std::string path = make_base({});
  {
    BaseFile file = open();
    for (int n = 1; n <= 8; ++n) {
      // The record starts out full of pattern bytes, so a read that left it alone at the end of
      // the file would fail the comparison with zeros.
      BaseRecord record = record_of(pattern(kRecordSize));
      file.read(n, record);
      EXPECT_EQ(bytes_of(record), Bytes(kRecordSize, 0)) << "base " << n;
    }
    file.close();
  }
  EXPECT_EQ(read_file(path).size(), 0U);

  const BaseRecord saved = record_of(pattern(kRecordSize));
  open().write(3, saved);
  // Saving base 3 into an empty file leaves zeros for bases 1 and 2, which read as empty slots,
  // and makes the file 584 + 292 = 876 bytes long.
  Bytes expected(offset(3), 0);
  const Bytes record = bytes_of(saved);
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(read_file(path), expected);
}

TEST_F(BaseFileTest, MissingBaseFileIsCreatedEmptyAsUpperCase) {
  make_directory(dir / "GAME_4");
  BaseFile file = open(4);
  EXPECT_EQ(file.path(), dir / "GAME_4/BASE.DAT");
  // Opening alone creates the file, before anything is written, and the new file can be both read
  // and written at once.
  EXPECT_EQ(file.access(), BaseFile::Access::kReadWrite);
  EXPECT_EQ(entries(dir / "GAME_4"), std::vector<std::string>{"BASE.DAT"});
  EXPECT_EQ(read_file(dir / "GAME_4/BASE.DAT").size(), 0U);
}

TEST_F(BaseFileTest, MissingGameDirectoryIsPathNotFoundAndCreatesNothing) {
  struct Case {
    std::string_view what;
    std::vector<std::string_view> directories;  // below the scratch directory
    std::vector<std::string_view> files;
  };
  const Case cases[] = {
      {"nothing there", {}, {}},
      {"only near names", {"GAME_30", "GAME_03", "GAME_", "GAME3", "GAME_3x"}, {}},
      {"a file named GAME_3", {}, {"GAME_3"}},
      {"a file named game_3", {}, {"game_3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    TempDir games;
    for (std::string_view name : c.directories) make_directory(games / std::string(name));
    for (std::string_view name : c.files) write_file(games / std::string(name), pattern(10));
    const auto before = entries(games.path());
    EXPECT_EQ(error_text([&] { BaseFile::open(3, games.path()); }), "Path not found");
    EXPECT_EQ(entries(games.path()), before);
    for (std::string_view name : c.directories) {
      EXPECT_TRUE(entries(games / std::string(name)).empty());
    }
  }
}

TEST_F(BaseFileTest, NamesAreFoundInAnyCase) {
  struct Case {
    int savegame;
    std::vector<std::string_view> present;  // "dir/file": a file with a marker; "dir/": a directory
    std::string_view chosen;                // created when it is not among `present`
  };
  // The directory is settled before the file: an upper-case GAME_3 wins although the base.dat in
  // it is lower case and Game_3 holds a BASE.DAT. Among the files upper case comes first, then
  // lower case ahead of mixed. A new file is named BASE.DAT even in a lower-case directory. The
  // spellings lie side by side, so the scratch directory must be on a case-sensitive file system.
  const Case cases[] = {
      {3, {"game_3/base.dat"}, "game_3/base.dat"},
      {3, {"Game_3/Base.Dat"}, "Game_3/Base.Dat"},
      {3, {"game_3/BASE.DAT", "GAME_3/base.dat", "Game_3/BASE.DAT"}, "GAME_3/base.dat"},
      {3, {"GAME_3/Base.dat", "GAME_3/base.dat", "GAME_3/BASE.DAT"}, "GAME_3/BASE.DAT"},
      {3, {"GAME_3/Base.dat", "GAME_3/base.dat"}, "GAME_3/base.dat"},
      {3, {"game_3/"}, "game_3/BASE.DAT"},
      {10, {"GAME_1/BASE.DAT", "GAME_10/BASE.DAT"}, "GAME_10/BASE.DAT"},
      {1, {"GAME_10/BASE.DAT", "GAME_1/BASE.DAT"}, "GAME_1/BASE.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("expecting " + std::string(c.chosen));
    TempDir games;
    std::uint8_t marker = 0;
    std::uint8_t chosen_marker = 0;
    for (std::string_view entry : c.present) {
      const std::string path(entry);
      make_directory(games / path.substr(0, path.find('/')));
      if (path.back() == '/') continue;
      // Markers count from 1 in the order of `present`, so the first byte read tells which file
      // was opened. In the third case the chosen file is the second entry and reads as 2. Where
      // the file has yet to be created, chosen_marker stays 0, which is what an empty file reads
      // as.
      write_file(games / path, Bytes(kRecordSize, ++marker));
      if (entry == c.chosen) chosen_marker = marker;
    }
    BaseFile file = BaseFile::open(c.savegame, games.path());
    EXPECT_EQ(file.path(), games / std::string(c.chosen));
    BaseRecord record;
    file.read(1, record);
    EXPECT_EQ(record.name[0], chosen_marker);
    EXPECT_TRUE(exists(games / std::string(c.chosen)));
  }
}

TEST_F(BaseFileTest, BaseDatThatIsADirectoryIsAccessError) {
  make_directory(dir / "GAME_2/BASE.DAT");
  EXPECT_EQ(error_text([&] { open(2); }), kAccessError);
}

TEST_F(BaseFileTest, SymlinkFoundByNameIsTheFileEvenWhenDangling) {
  // A link to nothing is the game's file all the same: opening it is refused as its target's
  // absence says, and no new file is made beside it to stand in for it.
  struct Case {
    std::string_view link;
    bool target_exists;
    std::string_view result;
  };
  const Case cases[] = {
      {"base.dat", false, "Path not found"},
      {"BASE.DAT", false, "Path not found"},
      {"Base.Dat", false, "Path not found"},
      {"base.dat", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.link) + (c.target_exists ? " to a file" : " to nothing"));
    TempDir games;
    make_directory(games / "GAME_1");
    if (c.target_exists) write_file(games / "GAME_1/target", Bytes(kRecordSize, 42));
    const std::string link = games / ("GAME_1/" + std::string(c.link));
    // The target is relative, so it is looked up beside the link, in GAME_1, and not in the
    // directory the test runs in.
    ASSERT_EQ(::symlink("target", link.c_str()), 0);
    BaseRecord record;
    EXPECT_EQ(error_text([&] { BaseFile::open(1, games.path()).read(1, record); }), c.result);
    if (c.target_exists) {
      EXPECT_EQ(record.name[0], 42);
    }
    std::vector<std::string> expected = {std::string(c.link)};
    if (c.target_exists) expected.push_back("target");
    std::sort(expected.begin(), expected.end());
    // The listing shows that a refused open made neither the link's target nor a BASE.DAT next to
    // the link.
    EXPECT_EQ(entries(games / "GAME_1"), expected);
  }
}

// What opening GAME_1 and then reading and writing base 1 gives, as one line.
std::string try_base_file(const std::string& games, const Bytes& file_bytes,
                          const BaseRecord& saved) {
  // The file is opened inside the action given to error_text and has to outlive it for the read
  // and the write, hence the optional.
  std::optional<BaseFile> file;
  const std::string open_result = error_text([&] { file.emplace(BaseFile::open(1, games)); });
  if (!file) return "open " + open_result;
  // Indexed by the value of BaseFile::Access, so the order here must follow the enumerators; a new
  // or moved one needs the same change in this list.
  constexpr std::string_view kAccess[] = {"read-write", "write-only", "read-only"};
  std::string line = "open ok, " + std::string(kAccess[static_cast<std::size_t>(file->access())]);
  BaseRecord record;
  const std::string read_result = error_text([&] { file->read(1, record); });
  // A record only compares as the same when the file holds at least 292 bytes; for a shorter one
  // the line says "wrong bytes" even if the read went through.
  const bool same =
      file_bytes.size() >= kRecordSize && bytes_of(record) == slice(file_bytes, 0, kRecordSize);
  line += "; read " + (!read_result.empty() ? read_result : same ? "ok" : "wrong bytes");
  // The write is tried even after a failed read, as a write-only file refuses the one and takes
  // the other.
  const std::string write_result = error_text([&] { file->write(1, saved); });
  return line + "; write " + (write_result.empty() ? "ok" : write_result);
}

TEST_F(BaseFileTest, DeniedAccessFallsBackWithoutMessage) {
  struct Case {
    mode_t mode;
    std::string_view expected;
  };
  const Case cases[] = {
      {0666, "open ok, read-write; read ok; write ok"},
      {0444, "open ok, read-only; read ok; write Path/File access error"},
      {0222, "open ok, write-only; read Path/File access error; write ok"},
      {0000, "open Path/File access error"},
  };
  const BaseRecord saved = record_of(pattern(kRecordSize, 9));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << std::oct << c.mode);
    TempDir games;
    // The child runs as another user, who must be able to pass through the scratch directory to
    // reach the file. Otherwise each mode would look like a refused open.
    ASSERT_EQ(::chmod(games.path().c_str(), 0755), 0);
    make_directory(games / "GAME_1");
    const Bytes original = pattern(kFullFile);
    const std::string path = games / "GAME_1/BASE.DAT";
    write_file(path, original);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

    const auto report = run_in_child(games.path(), true,
                                     [&] { return try_base_file(games.path(), original, saved); });
    // Skipping leaves the whole test, so the remaining modes are not tried either.
    if (!report) GTEST_SKIP() << kNoChildReason;
    EXPECT_EQ(*report, c.expected);
    // The expected line also says what must be on disk: the saved record if the write went
    // through, else the original first record, untouched.
    const bool written = c.expected.ends_with("write ok");
    const Bytes first = written ? bytes_of(saved) : slice(original, 0, kRecordSize);
    EXPECT_EQ(slice(read_file(path), 0, kRecordSize), first);
  }
}

TEST_F(BaseFileTest, CreateInReadOnlyDirectoryIsAccessError) {
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  make_directory(dir / "GAME_1");
  // The directory can be searched but not written to, so the lookup finds no base file and
  // creating one is refused.
  ASSERT_EQ(::chmod((dir / "GAME_1").c_str(), 0555), 0);
  const auto report =
      run_in_child(dir.path(), true, [&] { return try_base_file(dir.path(), {}, BaseRecord{}); });
  if (!report) GTEST_SKIP() << kNoChildReason;
  EXPECT_EQ(*report, "open Path/File access error");
  EXPECT_TRUE(entries(dir / "GAME_1").empty());
}

TEST_F(BaseFileTest, WriteCutShortIsDiskFullAndPutsTheOldBytesBack) {
  // A file-size limit of 400 bytes lets 108 bytes of base 2 through and refuses the rest: the file
  // gets its old bytes and its old length back.
  const BaseRecord saved = record_of(pattern(kRecordSize, 3));
  // In the file of 300 bytes the partial write replaces 8 bytes and adds 100, so the file must
  // also be cut back to 300. In the full file it only overwrites, and the length never changes.
  for (std::size_t file_size : {std::size_t{300}, kFullFile}) {
    SCOPED_TRACE("a file of " + std::to_string(file_size) + " bytes");
    const Bytes original = pattern(file_size);
    const std::string path = make_base(original);
    const auto report = run_in_child(dir.path(), false, [&] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{400, 400};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
      BaseFile file = BaseFile::open(1, dir.path());
      try {
        file.write(2, saved);
      } catch (const RuntimeError& error) {
        const std::string detail = error.detail();
        // Keeps the detail from its last opening bracket on, here "(base 2 not saved)", and drops
        // the path and the system's words before it.
        return std::string(message(error.code())) + " " + detail.substr(detail.rfind(" (") + 1);
      }
      return std::string("saved");
    });
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, "Disk full (base 2 not saved)");
    EXPECT_EQ(read_file(path), original);
  }
}

TEST(BaseFileErrors, OpenErrorsReadAsMessages) {
  // The same errno may be worded differently from what the system says: EACCES on opening is an
  // access error, while "Permission denied" is kept for a file that is busy, ETXTBSY or EAGAIN.
  const std::pair<int, std::string_view> cases[] = {
      {ENOENT, "Path not found"},    {ENOTDIR, "Path not found"},    {ELOOP, "Path not found"},
      {EMFILE, "Too many files"},    {ENFILE, "Too many files"},     {ETXTBSY, "Permission denied"},
      {EAGAIN, "Permission denied"}, {EISDIR, kAccessError},         {EACCES, kAccessError},
      {EPERM, kAccessError},         {EBADF, kAccessError},          {EIO, "Device I/O error"},
      {ENXIO, "Device unavailable"}, {ENODEV, "Device unavailable"},
  };
  for (const auto& [error_number, text] : cases) {
    EXPECT_EQ(message(open_error(error_number)), text) << "errno " << error_number;
  }
}

TEST(BaseFileErrors, TransferErrorsReadAsMessages) {
  // EFBIG counts as a full disk, which is why the write stopped by the file-size limit above ends
  // in "Disk full".
  const std::pair<int, std::string_view> cases[] = {
      {ENOSPC, "Disk full"},         {EDQUOT, "Disk full"},          {EFBIG, "Disk full"},
      {EAGAIN, "Permission denied"}, {EROFS, "Permission denied"},   {ETXTBSY, "Permission denied"},
      {EBADF, kAccessError},         {EISDIR, kAccessError},         {EACCES, kAccessError},
      {EIO, "Device I/O error"},     {ENXIO, "Device unavailable"},  {ENODEV, "Device unavailable"},
  };
  for (const auto& [error_number, text] : cases) {
    EXPECT_EQ(message(transfer_error(error_number)), text) << "errno " << error_number;
  }
}

TEST(ErrorMessages, EveryCodeHasItsText) {
  const std::pair<ErrorCode, std::string_view> cases[] = {
      {ErrorCode::kOutOfData, "Out of DATA"},
      {ErrorCode::kIllegalFunctionCall, "Illegal function call"},
      {ErrorCode::kOverflow, "Overflow"},
      {ErrorCode::kTypeMismatch, "Type mismatch"},
      {ErrorCode::kDeviceFault, "Device fault"},
      {ErrorCode::kFileNotFound, "File not found"},
      {ErrorCode::kDeviceIoError, "Device I/O error"},
      {ErrorCode::kDiskFull, "Disk full"},
      {ErrorCode::kTooManyFiles, "Too many files"},
      {ErrorCode::kDeviceUnavailable, "Device unavailable"},
      {ErrorCode::kPermissionDenied, "Permission denied"},
      {ErrorCode::kDiskNotReady, "Disk not ready"},
      {ErrorCode::kDiskMediaError, "Disk-media error"},
      {ErrorCode::kPathFileAccessError, "Path/File access error"},
      {ErrorCode::kPathNotFound, "Path not found"},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(message(code), text);
    // An exception caught by its what() alone has to carry the same words as message() gives for
    // its code.
    EXPECT_EQ(std::string_view(RuntimeError(code).what()), text);
  }
}

}  // namespace
}  // namespace kistwart
