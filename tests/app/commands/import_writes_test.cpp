// An import writes whole or not at all: one new file for every base it changes, nothing where the
// file changed while the CSV was read or another kistwart holds it, and an exit code that tells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/commands_fixture.h"
#include "savegame/base_file.h"
#include "savegame/base_file_calls.h"
#include "support/game.h"

namespace kistwart {
namespace {

constexpr std::string_view kAlphaLaser = "\n1,Alpha,32,Lasergewehr,32\n";

std::optional<FileIdentity> identity(const std::string& path) {
  FileIdentity found;
  if (file_calls::identity_at(path, found) != 0) return std::nullopt;
  return found;
}

TEST_F(CommandsTest, ChangesToSeveralBasesLandInOneNewFile) {
  input_ = edited_export(kAlphaLaser, "\n1,Alpha,32,Lasergewehr,200\n");
  const std::string_view gamma = "\n3,Gamma,0,Stingray Raketenwerfer,0\n";
  input_.replace(input_.find(gamma), gamma.size(), "\n3,Gamma,0,Stingray Raketenwerfer,9\n");
  const auto before = identity(path_);
  ASSERT_EQ(run(Command::kImport, 1, "-"), 0) << streams_.errors;
  EXPECT_EQ(streams_.output,
            "base 1 Alpha: Lasergewehr 32 -> 200\nbase 3 Gamma: Stingray Raketenwerfer 0 -> 9\nbackup BASE.BAK\n");
  Bytes expected = before_;
  expected[96 + 2 * 32] = 200;
  expected[2 * kRecordSize + 96] = 9;
  EXPECT_EQ(testing::read_file(path_), expected);
  EXPECT_NE(identity(path_), before) << "written in place, not as a new file";
  EXPECT_EQ(entries(dir_ / "GAME_1"), (std::set<std::string>{"BASE.BAK", "BASE.DAT"}));
}

TEST_F(CommandsTest, AFileChangedWhileTheCsvIsReadIsNotWrittenOver) {
  const std::vector<BaseRecord> bases = {testing::sample_base("Alpha"), BaseRecord{}, testing::sample_base("Gamma")};
  std::vector<BaseRecord> changed = bases;
  changed[0].counts[77] = 1;
  bool happened = true;  // false where the system keeps a file that is open where it is (Windows)
  const struct {
    std::string_view what;
    std::function<void()> meanwhile;
    std::string error;
  } cases[] = {
      {"a record changed in place", [&] { testing::write_file(path_, testing::file_bytes(changed)); },
       "kistwart: GAME_1/BASE.DAT changed by another program since it was read (base 1): nothing written\n"},
      {"the file replaced",
       [&] {
         testing::write_file(path_ + ".new", testing::file_bytes(bases));
         happened = file_calls::rename_over(path_ + ".new", path_) == 0;
         if (!happened) file_calls::remove_file(path_ + ".new");
       },
       "kistwart: GAME_1/BASE.DAT was replaced by another program since it was read: nothing written\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    testing::write_file(path_, before_);
    input_ = edited_export(kAlphaLaser, "\n1,Alpha,32,Lasergewehr,200\n");
    on_read_ = c.meanwhile;
    const int exit_code = run(Command::kImport, 1, "-");
    on_read_ = {};
    if (!happened) continue;
    EXPECT_EQ(exit_code, 1);
    EXPECT_EQ(streams_.errors, c.error);
    const Bytes now = testing::read_file(path_);
    EXPECT_EQ(now[96 + 2 * 32], 32) << "the import's count was written";
  }
}

TEST_F(CommandsTest, AnImportWaitsForNoEditorButRefusesWhileOneHoldsTheSavegame) {
  BaseFile editor = BaseFile::open(1, dir_.path());
  if (editor.try_lock() != FileLock::kHeld) GTEST_SKIP() << "this file system keeps no locks";
  input_ = edited_export(kAlphaLaser, "\n1,Alpha,32,Lasergewehr,200\n");
  EXPECT_EQ(run(Command::kImport, 1, "-"), 1);
  EXPECT_EQ(streams_.errors, "kistwart: GAME_1/BASE.DAT is open in another kistwart: nothing written\n");
  EXPECT_EQ(testing::read_file(path_), before_);
  EXPECT_EQ(entries(dir_ / "GAME_1"), std::set<std::string>{"BASE.DAT"});
  editor.close();
  EXPECT_EQ(run(Command::kImport, 1, "-"), 0) << streams_.errors;
}

TEST_F(CommandsTest, AnImportThatWroteEndsWellThoughItsReportCannotBePrinted) {
  input_ = edited_export(kAlphaLaser, "\n1,Alpha,32,Lasergewehr,200\n");
  output_fails_ = true;
  EXPECT_EQ(run(Command::kImport, 1, "-"), 0);
  EXPECT_EQ(streams_.errors, "kistwart: cannot write to standard output: no room\n");
  EXPECT_EQ(testing::read_file(path_)[96 + 2 * 32], 200);
}

TEST_F(CommandsTest, ACsvExportedWithANamesFileImportsWithIt) {
  std::string names;
  for (int item = 0; item < kItemCount; ++item) names += "Own name " + std::to_string(item) + "\n";
  testing::write_file(dir_ / "names.txt", Bytes(names.begin(), names.end()));
  options_.names = Catalogue::kNamesFile;
  options_.names_file = "names.txt";
  input_ = edited_export("\n1,Alpha,32,Own name 32,32\n", "\n1,Alpha,32,Own name 32,7\n");
  ASSERT_EQ(run(Command::kImport, 1, "-"), 0) << streams_.errors;
  EXPECT_EQ(streams_.output, "base 1 Alpha: Own name 32 32 -> 7\nbackup BASE.BAK\n");
}

TEST_F(CommandsTest, AListOfNoSavegameSaysSo) {
  testing::TempDir empty;
  options_.directory = empty.path();
  EXPECT_EQ(run(Command::kList), 1);
  EXPECT_EQ(streams_.output, "");
  EXPECT_EQ(streams_.errors, "kistwart: no GAME_1 ... GAME_10 folder here\n");
}

}  // namespace
}  // namespace kistwart
