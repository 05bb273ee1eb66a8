// The file at the path of an open base file on Windows: the handle itself keeps the file from being
// replaced or deleted; only a savegame directory moved aside (which wine allows, Windows not) puts
// another file or none at the path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "savegame/base_file.h"
#include "savegame/stored_base.h"
#include "support/game.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

using testing::file_bytes;
using testing::read_file;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

using testing::eight_bases;

bool move(const std::string& from, const std::string& to) { return ::MoveFileExA(from.c_str(), to.c_str(), 0) != 0; }

TEST(WindowsBaseFilePath, AnOpenFileIsNeitherReplacedNorDeleted) {
  TempDir dir;
  const Bytes original = file_bytes(eight_bases("Base "));
  const std::string path = testing::write_game(dir, 1, eight_bases("Base "));
  const std::string copy = dir / "GAME_1/BASE.NEW";
  testing::write_file(copy, file_bytes(eight_bases("Other ")));
  BaseFile file = BaseFile::open(1, dir.path());
  EXPECT_EQ(::MoveFileExA(copy.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING), 0);
  EXPECT_EQ(::DeleteFileA(path.c_str()), 0);
  EXPECT_EQ(file.path_state(), PathState::kOpenedFile);
  EXPECT_EQ(read_file(path), original);
}

TEST(WindowsBaseFilePath, ASavegameDirectoryMovedAsideLeavesAnotherFileOrNoneAtThePath) {
  TempDir dir;
  const std::vector<BaseRecord> bases = eight_bases("Base ");
  testing::write_game(dir, 1, bases);
  BaseFile file = BaseFile::open(1, dir.path());
  BaseRecord third;
  file.read(3, third);
  StoredBase stored;
  stored.read(third);
  if (!move(dir / "GAME_1", dir / "GAME_1.old")) {
    GTEST_SKIP() << "the system keeps the directory of an open file where it is, as Windows does";
  }
  EXPECT_EQ(file.path_state(), PathState::kGone);
  EXPECT_FALSE(file.read_at_path(3).has_value());

  // Another file at the path: read there, and saved into once reopened; the old one stays as it was.
  std::vector<BaseRecord> replaced = bases;
  replaced[2].counts[0] = 99;
  const std::string path = testing::write_game(dir, 1, replaced);
  ASSERT_EQ(file.path_state(), PathState::kReplaced);
  const auto at_path = file.read_at_path(3);
  ASSERT_TRUE(at_path.has_value());
  EXPECT_TRUE(stored.differs(*at_path));
  BaseRecord saved = third;
  saved.counts[1] = 42;
  file.reopen();
  EXPECT_EQ(file.path_state(), PathState::kOpenedFile);
  file.write(3, saved);
  std::vector<BaseRecord> expected = replaced;
  expected[2] = saved;
  EXPECT_EQ(read_file(path), file_bytes(expected));
  EXPECT_EQ(read_file(dir / "GAME_1.old/BASE.DAT"), file_bytes(bases));

  // No file at the path: a save after reopening creates it anew.
  ASSERT_TRUE(move(dir / "GAME_1", dir / "GAME_1.older"));
  testing::make_directory(dir / "GAME_1");
  EXPECT_EQ(file.path_state(), PathState::kGone);
  file.reopen();
  file.write(3, saved);
  Bytes created(2 * kRecordSize, 0);
  const Bytes record = file_bytes({saved});
  created.insert(created.end(), record.begin(), record.end());
  EXPECT_EQ(read_file(path), created);
}

}  // namespace
}  // namespace kistwart
