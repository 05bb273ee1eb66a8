// SAVE Base and the steps against the file on disk: the backup before the run's first write, the
// file that another program replaced, rewrote or deleted, and "saved" said only after the write.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <utility>

#include "app/editor/editing_loop.h"
#include "app/editor/saving.h"
#include "savegame/backup.h"
#include "savegame/base_file_calls.h"
#include "savegame/whole_file.h"
#include "screen/colours.h"
#include "screen/overview_layout.h"
#include "support/editor.h"

namespace kistwart {
namespace {

using Script = ScriptedBackend;
using testing::Editor;
using Bytes = std::vector<std::uint8_t>;

constexpr Key kPlus = Key::character('+'), kSave = Key::ctrl('s'), kTab = Key::tab();
const std::string kSaved = R"(GAME_1/BASE\.DAT   base \d of 8   saved \d\d:\d\d:\d\d)";

// The status line and the file after a wait.
struct Seen {
  std::string status;  // what it says, without "F1 keys" and the blanks at its ends
  bool warning = false;
  Bytes file;
};

// The loop with these steps at a user's pace, where `look` stands for a look at the status line
// and the file; then it leaves. What the looks saw.
std::vector<Seen> run(Editor& e, const std::vector<Script::Step>& steps) {
  std::vector<Seen> seen;
  for (const Script::Step& step : steps) {
    if (step) {
      e.script().then_after(Script::kDeliberateGap, step);
      continue;
    }
    e.script().then([&](Devices& d) {
      std::string row = d.console.row_text(layout::kStatusRow);
      if (row.ends_with(" F1 keys ")) row.resize(row.size() - 9);
      row.erase(row.find_last_not_of(' ') + 1);
      const bool warning = d.console.cell(layout::kStatusRow, 2).bg == colours::kWarning.background;
      seen.push_back({row.substr(1), warning, e.file()});
    });
  }
  e.script().then_leave();
  try {
    editing_loop(e.s());
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the loop did not end";
  }
  return seen;
}

const Script::Step look{};
Script::Step key(Key k) { return Script::key(k); }

// The file with base `n`'s record replaced.
Bytes with_record(Bytes file, int n, const BaseRecord& record) {
  const std::size_t at = static_cast<std::size_t>(n - 1) * kRecordSize;
  file.resize(std::max(file.size(), at + kRecordSize));
  const auto bytes = record.to_bytes();
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
  return file;
}

BaseRecord raised(BaseRecord base, int item, int by = 1) {
  std::int16_t& count = base.counts[static_cast<std::size_t>(item)];
  count = static_cast<std::int16_t>(count + by);
  return base;
}

// Where the system keeps an open file at its path (Windows), another program can only move the
// savegame's directory aside; a new one takes its place.
bool move_directory_aside(const Editor& e) {
  std::error_code error;
  std::filesystem::rename(e.dir_ / "GAME_1", e.dir_ / "GAME_1.old", error);
  return !error && std::filesystem::create_directory(e.dir_ / "GAME_1", error);
}

// Another program's new file renamed over the path, as cp and then mv do.
bool replace(const Editor& e, const Bytes& bytes) {
  const std::string fresh = e.dir_ / "GAME_1/BASE.NEW";
  testing::write_file(fresh, bytes);
  std::error_code error;
  std::filesystem::rename(fresh, e.path_, error);
  if (!error) return true;
  std::filesystem::remove(fresh, error);
  if (!move_directory_aside(e)) return false;
  testing::write_file(e.path_, bytes);
  return true;
}

bool remove(const Editor& e) {
  std::error_code error;
  return std::filesystem::remove(e.path_, error) || move_directory_aside(e);
}

TEST(BackupAtSave, BeforeTheRunsFirstWriteTheFileAsReadGoesBesideItInItsCase) {
  // The dots of file names, as a pattern.
  auto literal = [](std::string text) { return std::regex_replace(text, std::regex(R"(\.)"), R"(\.)"); };
  for (const std::string name : {"BASE.DAT", "base.dat"}) {
    Editor e;
    const Bytes original = e.file();
    e.s().file.reset();
    std::filesystem::rename(e.path_, e.dir_ / ("GAME_1/" + name));
    e.path_ = e.dir_ / ("GAME_1/" + name);
    e.s().file = BaseFile::open(1, e.dir_.path());
    keep_file_as_read(e.s());
    // Read at start: the backup does not look again.
    const Bytes later = with_record(original, 3, raised(e.bases_[2], 0));
    testing::write_file(e.path_, later);

    // As found: Windows finds either name as BASE.DAT.
    const std::string shown = literal(e.s().file->name()) + R"(   base 1 of 8   saved \d\d:\d\d:\d\d)";
    const std::string backup = backup_path(e.s().file->path());

    const auto seen = run(e, {key(kPlus), key(kSave), look, key(kPlus), key(kSave), look});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(std::regex_match(seen[0].status, std::regex(shown + ", backup " + literal(file_name_of(backup)))))
        << seen[0].status;
    EXPECT_TRUE(std::regex_match(seen[1].status, std::regex(shown)))
        << "no backup at the second save: " << seen[1].status;
    EXPECT_EQ(testing::read_file(backup), original) << name;
    EXPECT_EQ(e.file(), with_record(later, 1, raised(e.bases_[0], 0, 2))) << name;
  }
}

TEST(BackupAtSave, OneThatCannotBeMadeWritesNothingUntilSaveAgainThenTheRunSavesWithoutOne) {
  for (const bool no_ask : {false, true}) {
    Editor e;
    e.s().options.no_ask = no_ask;
    const Bytes original = e.file();
    testing::make_directory(e.dir_ / "GAME_1/BASE.BAK");  // nothing can be renamed over it
    keep_file_as_read(e.s());
    const auto seen = run(e, {key(kPlus), key(kSave), look, key(Key::code(PcKey::kDown)), key(kSave), look,
                              key(kSave), look, key(kPlus), key(kSave), look});
    ASSERT_EQ(seen.size(), 4u);
    const Bytes once = with_record(original, 1, raised(e.bases_[0], 0));
    const std::regex asked(R"(cannot write BASE\.BAK: .+: SAVE again to save without one)");
    if (no_ask) {
      EXPECT_TRUE(std::regex_match(seen[0].status, std::regex(R"(cannot write BASE\.BAK: .+   saved .*)")))
          << "saved, and the failure told: " << seen[0].status;
      EXPECT_TRUE(seen[0].warning);
      EXPECT_EQ(seen[0].file, once);
    } else {
      for (int i : {0, 1}) {
        EXPECT_TRUE(std::regex_match(seen[i].status, asked)) << i << ": " << seen[i].status;
        EXPECT_TRUE(seen[i].warning) << i;
        EXPECT_EQ(seen[i].file, original) << i << ": nothing written";
      }
      EXPECT_TRUE(std::regex_match(seen[2].status, std::regex(kSaved))) << seen[2].status;
      EXPECT_EQ(seen[2].file, once);
    }
    EXPECT_TRUE(std::regex_match(seen[3].status, std::regex(kSaved))) << "not asked again: " << seen[3].status;
    EXPECT_EQ(seen[3].file, with_record(original, 1, raised(raised(e.bases_[0], 0), 1))) << "item 1 marked by Down";
    EXPECT_TRUE(std::filesystem::is_directory(e.dir_ / "GAME_1/BASE.BAK"));
  }
}

TEST(BackupAtSave, NoBackupLeavesAnOlderOneAsItIs) {
  Editor e;
  e.s().options.no_backup = true;
  testing::write_file(e.dir_ / "GAME_1/BASE.BAK", {7, 7});
  keep_file_as_read(e.s());
  const auto seen = run(e, {key(kPlus), key(kSave), look});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(std::regex_match(seen[0].status, std::regex(kSaved))) << seen[0].status;
  EXPECT_EQ(testing::read_file(e.dir_ / "GAME_1/BASE.BAK"), Bytes({7, 7}));
}

TEST(FileAtPath, SaveWritesIntoTheFileNowThereAskingOnceWhereItWouldWriteOverAnotherProgramsWork) {
  const std::string changed = "GAME_1/BASE.DAT changed by another program: SAVE again to write base 1 over it";
  const std::string deleted = "GAME_1/BASE.DAT was deleted: SAVE again to write it anew";
  const struct {
    const char* what;
    bool (*other_program)(const Editor&, Bytes& left);  // false where the system cannot
    std::string_view question;  // none where it writes at once
  } cases[] = {
      {"replaced, base 1 as read",
       [](const Editor& e, Bytes& left) { return replace(e, left = with_record(e.file(), 2, raised(e.bases_[1], 3))); },
       ""},
      {"replaced, base 1 changed",
       [](const Editor& e, Bytes& left) { return replace(e, left = with_record(e.file(), 1, raised(e.bases_[0], 5))); },
       changed},
      {"base 1 rewritten in place",
       [](const Editor& e, Bytes& left) {
         testing::write_file(e.path_, left = with_record(e.file(), 1, raised(e.bases_[0], 5)));
         return true;
       },
       changed},
      {"deleted",
       [](const Editor& e, Bytes& left) {
         left.clear();
         return remove(e);
       },
       deleted},
  };
  for (const auto& c : cases) {
    for (const bool no_ask : {false, true}) {
      Editor e;
      e.s().options.no_ask = no_ask;
      Bytes left;
      if (!c.other_program(e, left)) GTEST_SKIP() << c.what << ": the system keeps the file where it is";
      const auto seen = run(e, {key(kPlus), key(kSave), look, key(kSave), look});
      ASSERT_EQ(seen.size(), 2u);
      const Bytes saved = with_record(left, 1, raised(e.bases_[0], 0));
      const std::string what = std::string(c.what) + (no_ask ? ", --no-ask" : "");
      if (c.question.empty() || no_ask) {
        EXPECT_TRUE(std::regex_match(seen[0].status, std::regex(kSaved))) << what << ": " << seen[0].status;
        EXPECT_EQ(seen[0].file, saved) << what;
      } else {
        EXPECT_EQ(seen[0].status, c.question) << what;
        EXPECT_TRUE(seen[0].warning) << what;
        EXPECT_EQ(seen[0].file, left) << what << ": nothing written";
        EXPECT_TRUE(std::regex_match(seen[1].status, std::regex(kSaved))) << what << ": " << seen[1].status;
        EXPECT_EQ(seen[1].file, saved) << what << ": written by SAVE again";
      }
    }
  }
}

TEST(FileAtPath, AStepReadsTheFileNowAtThePathAndNoneWhereItIsGone) {
  {
    Editor e;
    const Bytes replacement = with_record(e.file(), 2, raised(e.bases_[1], 0, 70));
    if (!replace(e, replacement)) GTEST_SKIP() << "the system keeps the file where it is";
    const auto seen = run(e, {key(kTab), look, key(kPlus), key(kSave), look});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].status, "GAME_1/BASE.DAT   base 2 of 8   unchanged");
    EXPECT_EQ(e.s().base_number, 2);
    EXPECT_EQ(seen[1].file, with_record(replacement, 2, raised(e.bases_[1], 0, 71))) << seen[1].status;
  }
  Editor e;
  const Bytes original = e.file();
  if (!remove(e)) GTEST_SKIP() << "the system keeps the file where it is";
  const auto seen = run(e, {key(kTab), look, key(kPlus), key(kTab), key(kTab), look});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].status, "GAME_1/BASE.DAT was deleted: base 2 not read   unchanged");
  EXPECT_TRUE(seen[0].warning);
  EXPECT_EQ(seen[1].status, "GAME_1/BASE.DAT was deleted: base 2 not read   changed, not saved");
  EXPECT_EQ(e.s().base_number, 1);
  EXPECT_EQ(e.s().base.counts[0], 1) << "the change is kept";
  EXPECT_FALSE(testing::exists(e.path_)) << "a step makes no file";
}

TEST(FileAtPath, TheChangesOverlayListsAgainstTheFileNowThere) {
  for (const bool deleted : {false, true}) {
    Editor e;
    const bool done = deleted ? remove(e) : replace(e, with_record(e.file(), 1, raised(e.bases_[0], 5)));
    if (!done) GTEST_SKIP() << "the system keeps the file where it is";
    std::string shown;
    e.script().then_key(Key::code(PcKey::kF3)).then([&](Devices& d) {
      for (int row = 1; row <= TextConsole::kRows; ++row) shown += d.console.row_text(row) + "\n";
    });
    run(e, {});
    const std::string expected = deleted ? "GAME_1/BASE.DAT was deleted: SAVE Base writes it anew" : " 6 -> 5";
    EXPECT_NE(shown.find(expected), std::string::npos) << shown;
  }
}

TEST(FileAtPath, TheOverviewAndItsJumpsReadTheFileNowThere) {
  Editor e;
  const Bytes replacement = with_record(e.file(), 2, raised(e.bases_[1], 0, 70));
  if (!replace(e, replacement)) GTEST_SKIP() << "the system keeps the file where it is";
  std::string shown;
  const layout::Cell beta_item_0 = *overview_layout::count_cell({.item = 0, .base = 1}, 0, 3);
  e.script().then_key(Key::code(PcKey::kF4)).then([&](Devices& d) {
    shown = d.console.row_text(beta_item_0.row, beta_item_0.column,
                               beta_item_0.column + overview_layout::base_width(3) - 1);
  });
  e.script().then_key(Key::code(PcKey::kRight)).then_key(Key::enter());
  run(e, {look});
  EXPECT_NE(shown.find(std::to_string(e.bases_[1].counts[0] + 70)), std::string::npos) << shown;
  EXPECT_EQ(e.s().base_number, 2);
  EXPECT_EQ(e.s().base.counts[0], e.bases_[1].counts[0] + 70) << "the jump read the new file";
}

TEST(FileAtPath, ADeletedFileIsWrittenAnewWholeWithEveryBaseAndThoseSavedSince) {
  for (const bool no_backup : {false, true}) {
    Editor e;
    e.s().options.no_backup = no_backup;
    keep_file_as_read(e.s());
    const Bytes original = e.file();
    bool removed = false;
    const auto seen = run(e, {key(kPlus), key(kSave), key(kTab), key(kPlus), [&](Devices&) { removed = remove(e); },
                              key(kSave), look, key(kSave), look, key(Key::code(PcKey::kShiftTab)), look});
    if (!removed) GTEST_SKIP() << "the system keeps the file where it is";
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].status, "GAME_1/BASE.DAT was deleted: SAVE again to write it anew");
    EXPECT_TRUE(std::regex_match(seen[1].status, std::regex(kSaved))) << seen[1].status;
    const Bytes both = with_record(with_record(original, 1, raised(e.bases_[0], 0)), 2, raised(e.bases_[1], 0));
    EXPECT_EQ(seen[1].file, both) << "no_backup " << no_backup << ": every base, base 1 as saved before";
    EXPECT_EQ(e.s().base_number, 1) << "Prev Base steps onto base 1, not an empty slot";
    EXPECT_EQ(e.s().base.counts[0], e.bases_[0].counts[0] + 1);
  }
}

// A SAVE held on its button while another program writes base 1: its bytes, then the user's, but
// never those read before the save.
TEST(Saving, ARecordAnotherProgramWritesDuringAHeldSaveNeverGetsItsOldBytesBack) {
  using std::chrono::milliseconds;
  for (const bool no_ask : {false, true}) {
    Editor e;
    e.s().options.no_ask = no_ask;
    const Bytes original = e.file();
    BaseRecord others = e.bases_[0];
    others.counts[0] = 199;
    // The other program writes right after the save's first write, before its read-back.
    SaveCalls calls = SaveCalls::of_system();
    calls.write = [&, first = true](FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t at) mutable {
      const Transfer done = file_calls::write_at(file, bytes, at);
      if (std::exchange(first, false)) testing::write_file(e.path_, with_record(original, 1, others));
      return done;
    };
    e.s().file->use_save_calls(calls);
    std::vector<Seen> seen;
    auto look_at = [&](int when) {
      e.script().at(milliseconds(when), [&](Devices& d) {
        std::string row = d.console.row_text(layout::kStatusRow);
        row.erase(row.find_last_not_of(' ') + 1);
        seen.push_back({row.substr(1), d.console.cell(layout::kStatusRow, 2).bg == colours::kWarning.background, e.file()});
      });
    };
    const layout::Cell save = testing::button_cell(layout::ButtonAction::kSave);
    e.script().at(milliseconds(0), Script::key(kPlus)).at(milliseconds(100), Script::press(save.row, save.column));
    look_at(1000);  // held: several repeats have come
    e.script().at(milliseconds(1100), Script::release(save.row, save.column));
    e.script().at(milliseconds(1500), Script::press(save.row, save.column));
    e.script().at(milliseconds(1550), Script::release(save.row, save.column));
    look_at(2000);
    e.script().at(milliseconds(3000), testing::leaving());
    editing_loop(e.s());
    ASSERT_EQ(seen.size(), 2u);
    const Bytes users = with_record(original, 1, raised(e.bases_[0], 0));
    if (no_ask) {
      EXPECT_TRUE(std::regex_search(seen[0].status, std::regex(kSaved))) << "written at the next repeat: " << seen[0].status;
      EXPECT_EQ(seen[0].file, users);
    } else {
      EXPECT_EQ(seen[0].status, "GAME_1/BASE.DAT changed by another program: SAVE again to write base 1 over it");
      EXPECT_TRUE(seen[0].warning);
      EXPECT_EQ(seen[0].file, with_record(original, 1, others)) << "the repeats asked and wrote nothing";
    }
    EXPECT_TRUE(std::regex_search(seen[1].status, std::regex(kSaved))) << seen[1].status;
    EXPECT_EQ(seen[1].file, users) << "no_ask " << no_ask;
  }
}

TEST(Saving, AFailedWriteNeverSaysSavedAndCostsOnlyTheSave) {
  Editor e;
  keep_file_as_read(e.s());
  const Bytes original = e.file();
  SaveCalls failing = SaveCalls::of_system();
  failing.write = [](FileHandle, std::span<const std::uint8_t>, std::uint64_t) { return Transfer{0, file_calls::kDiskFull}; };
  e.s().file->use_save_calls(failing);
  const auto seen = run(e, {key(kPlus), key(kSave), look,
                            [&](Devices&) { e.s().file->use_save_calls(SaveCalls::of_system()); }, key(kSave), look});
  ASSERT_EQ(seen.size(), 2u);
  const std::string words = file_calls::words_of(file_calls::kDiskFull);
  EXPECT_EQ(seen[0].status, "cannot write BASE.DAT: " + words + "   changed, not saved");
  EXPECT_TRUE(seen[0].warning);
  EXPECT_EQ(seen[0].file, original);
  EXPECT_EQ(testing::read_file(e.dir_ / "GAME_1/BASE.BAK"), testing::file_bytes(e.bases_)) << "made before the write";
  EXPECT_TRUE(std::regex_match(seen[1].status, std::regex(kSaved))) << "the editor went on: " << seen[1].status;
  EXPECT_EQ(seen[1].file, with_record(original, 1, raised(e.bases_[0], 0)));
}

}  // namespace
}  // namespace kistwart
