// A save through save calls that log what they do and fail where a case says: the sync after every
// write, the read-back, and the old bytes put back after a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/base_file.h"
#include "savegame/base_file_calls.h"
#include "savegame/stored_base.h"
#include "support/game.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

using testing::file_bytes;
using testing::read_file;
using testing::sample_base;
using Bytes = std::vector<std::uint8_t>;

// What one call does; calls past a case's list go through.
// kOtherProgram writes as another program would have meanwhile: one byte neither new nor old;
// kLoseTheRest writes only the first 3 bytes (of the name, where the records differ) and says
// all went.
enum class Step { kPass, kTakeHundred, kFail, kOtherProgram, kLoseTheRest };

// The system's save calls, logged ("write 292", "write fails", "sync", "sync fails").
SaveCalls scripted_calls(std::vector<Step> writes, std::vector<Step> syncs, std::string& log) {
  auto next = [](std::vector<Step>& steps) {
    if (steps.empty()) return Step::kPass;
    const Step step = steps.front();
    steps.erase(steps.begin());
    return step;
  };
  auto note = [&log](const std::string& entry) { log += (log.empty() ? "" : ", ") + entry; };
  SaveCalls calls;
  calls.write = [=](FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset) mutable {
    const Step step = next(writes);
    if (step == Step::kFail) {
      note("write fails");
      return Transfer{0, file_calls::kDiskFull};
    }
    Bytes put(bytes.begin(), bytes.end());
    if (step == Step::kTakeHundred) put.resize(std::min<std::size_t>(put.size(), 100));
    if (step == Step::kLoseTheRest) put.resize(3);
    if (step == Step::kOtherProgram) put[200] = 0xA5;
    Transfer done = file_calls::write_at(file, put, offset);
    if (step == Step::kLoseTheRest) done.done = bytes.size();
    note("write " + std::to_string(done.done));
    return done;
  };
  calls.sync = [=](FileHandle file) mutable {
    if (next(syncs) == Step::kFail) {
      note("sync fails");
      return file_calls::kDiskFull;
    }
    note("sync");
    return file_calls::sync(file);
  };
  return calls;
}

// The message and the detail a save ends with, the system's words for a full disk as <disk full>;
// "saved" when it goes through.
std::string outcome_of(const BaseFile& file, int n, const BaseRecord& record) {
  try {
    file.write(n, record);
  } catch (const RuntimeError& error) {
    std::string detail = error.detail();
    const std::string words = file_calls::words_of(file_calls::kDiskFull);
    if (auto at = detail.find(words); at != std::string::npos) detail.replace(at, words.size(), "<disk full>");
    return std::string(message(error.code())) + " | " + detail;
  }
  return "saved";
}

TEST(BaseFileSave, IsDoneOnlyWhenTheSyncedRecordReadsBackAndElsePutsTheOldBytesBack) {
  // What the file holds after the save of base 3.
  enum class Holds { kOldBytes, kNewRecord, kFirstHundredNew, kOtherProgramsRecord };
  struct Case {
    std::string_view what;
    std::size_t file_size = 8 * kRecordSize;
    std::vector<Step> writes = {};
    std::vector<Step> syncs = {};
    std::string_view log = {};
    std::string_view outcome = {};
    Holds holds = Holds::kOldBytes;
  };
  const Case cases[] = {
      {.what = "a save that goes through", .log = "write 292, sync", .outcome = "saved", .holds = Holds::kNewRecord},
      {.what = "a write refused at once",
       .writes = {Step::kFail},
       .log = "write fails",
       .outcome = "Disk full | cannot write GAME_1/BASE.DAT: <disk full> (base 3 not saved)"},
      {.what = "a write cut short",
       .writes = {Step::kTakeHundred, Step::kFail},
       .log = "write 100, write fails, write 100, sync",
       .outcome = "Disk full | cannot write GAME_1/BASE.DAT: <disk full> (base 3 not saved)"},
      {.what = "a write cut short whose old bytes cannot go back",
       .writes = {Step::kTakeHundred, Step::kFail, Step::kFail},
       .log = "write 100, write fails, write fails",
       .outcome = "Disk full | cannot write GAME_1/BASE.DAT: <disk full> (base 3 partly written)",
       .holds = Holds::kFirstHundredNew},
      {.what = "a sync that fails",
       .syncs = {Step::kFail},
       .log = "write 292, sync fails, write 292, sync",
       .outcome = "Disk full | cannot write GAME_1/BASE.DAT: <disk full> (base 3 not saved)"},
      {.what = "a record that reads back half written",
       .writes = {Step::kLoseTheRest},
       .log = "write 292, sync, write 292, sync",
       .outcome = "Device I/O error | cannot write GAME_1/BASE.DAT: the record read back differs from the one "
                  "written (base 3 not saved)"},
      {.what = "a record another program wrote during the save: its bytes stay",
       .writes = {Step::kOtherProgram},
       .log = "write 292, sync",
       .outcome = "Path/File access error | GAME_1/BASE.DAT changed by another program during the save (base 3 "
                  "not saved)",
       .holds = Holds::kOtherProgramsRecord},
      {.what = "a record past the file's end whose sync fails: the file gets its old length back",
       .file_size = 300,
       .syncs = {Step::kFail},
       .log = "write 292, sync fails, sync",
       .outcome = "Disk full | cannot write GAME_1/BASE.DAT: <disk full> (base 3 not saved)"},
  };
  const BaseRecord saved = sample_base("Saved");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    testing::TempDir dir;
    std::vector<BaseRecord> bases;
    for (char n = '1'; n <= '8'; ++n) bases.push_back(sample_base(std::string("Base ") + n));
    Bytes original = file_bytes(bases);
    original.resize(c.file_size);
    testing::make_directory(dir / "GAME_1");
    const std::string path = dir / "GAME_1/BASE.DAT";
    testing::write_file(path, original);

    std::string log;
    {
      BaseFile file = BaseFile::open(1, dir.path());
      file.use_save_calls(scripted_calls(c.writes, c.syncs, log));
      EXPECT_EQ(outcome_of(file, 3, saved), c.outcome);
    }
    EXPECT_EQ(log, c.log);
    Bytes expected = original;
    const Bytes record = file_bytes({saved});
    const std::size_t new_bytes = c.holds == Holds::kNewRecord || c.holds == Holds::kOtherProgramsRecord ? kRecordSize
                                  : c.holds == Holds::kFirstHundredNew ? 100 : 0;
    if (new_bytes > 0) std::copy_n(record.begin(), new_bytes, expected.begin() + 2 * kRecordSize);
    if (c.holds == Holds::kOtherProgramsRecord) expected[2 * kRecordSize + 200] = 0xA5;
    EXPECT_EQ(read_file(path), expected);
  }
}

TEST(BaseFileSave, EverySaveOfARunIsSynced) {
  testing::TempDir dir;
  testing::write_game(dir, 1, {});
  std::string log;
  BaseFile file = BaseFile::open(1, dir.path());
  file.use_save_calls(scripted_calls({}, {}, log));
  for (int n = 1; n <= 8; ++n) file.write(n, sample_base("Base"));
  std::string expected;
  for (int n = 1; n <= 8; ++n) expected += n == 1 ? "write 292, sync" : ", write 292, sync";
  EXPECT_EQ(log, expected);
}

TEST(BaseFilePath, AFileRewrittenInPlaceIsTheOpenedFileWithItsNewRecords) {
  testing::TempDir dir;
  const std::vector<BaseRecord> bases = {sample_base("First"), sample_base("Second")};
  const std::string path = testing::write_game(dir, 1, bases);
  BaseFile file = BaseFile::open(1, dir.path());
  StoredBase stored;
  BaseRecord second;
  file.read(2, second);
  stored.read(second);

  // Another program writes the same file anew, with base 2 changed and then as it was.
  BaseRecord changed = second;
  changed.counts[5] = 77;
  for (const BaseRecord& now : {changed, second}) {
    testing::write_file(path, file_bytes({bases[0], now}));
    EXPECT_EQ(file.path_state(), PathState::kOpenedFile);
    const auto at_path = file.read_at_path(2);
    ASSERT_TRUE(at_path.has_value());
    EXPECT_EQ(stored.differs(*at_path), now.counts[5] == 77);
  }
}

}  // namespace
}  // namespace kistwart
