// The file at the path of an open base file, after another program replaced or deleted it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "savegame/base_file.h"
#include "savegame/stored_base.h"
#include "support/game.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

using testing::file_bytes;
using testing::read_file;
using testing::sample_base;
using testing::TempDir;
using testing::write_file;
using Bytes = std::vector<std::uint8_t>;

using testing::eight_bases;

// cp and mv: a new file written beside the old one and renamed over it.
void replace(const std::string& path, const Bytes& bytes) {
  // The new bytes go into a file of their own first, so the path changes from the old file to the
  // new one in a single step. A BaseFile opened earlier still holds the old file, which lives on
  // without a name.
  const std::string copy = path + ".new";
  write_file(copy, bytes);
  ASSERT_EQ(std::rename(copy.c_str(), path.c_str()), 0);
}

TEST(BaseFilePath, TellsWhatThePathNamesNowAndReopensIt) {
  struct Case {
    std::string_view what;
    std::function<void(const TempDir&)> change;
    PathState state;
    std::string_view after_reopen;  // the name as found, or the failure's message
  };
  const Bytes other = file_bytes(eight_bases("Other "));
  const Case cases[] = {
      {"untouched", [](const TempDir&) {}, PathState::kOpenedFile, "GAME_1/BASE.DAT"},
      {"rewritten in place", [&](const TempDir& d) { write_file(d / "GAME_1/BASE.DAT", other); },
       PathState::kOpenedFile, "GAME_1/BASE.DAT"},
      {"replaced by cp and mv", [&](const TempDir& d) { replace(d / "GAME_1/BASE.DAT", other); },
       PathState::kReplaced, "GAME_1/BASE.DAT"},
      {"replaced under another spelling",
       [&](const TempDir& d) {
         ::unlink((d / "GAME_1/BASE.DAT").c_str());
         // The exact path opened before is now empty, yet this counts as replaced and not gone:
         // the name is looked for again in any case, and reopening takes on the new spelling.
         write_file(d / "GAME_1/base.dat", other);
       },
       PathState::kReplaced, "GAME_1/base.dat"},
      {"the savegame directory replaced",
       [&](const TempDir& d) {
         // The opened file still exists, but under GAME_1.old. What counts is the file that
         // savegame 1 leads to now, which is the one in game_1.
         std::rename((d / "GAME_1").c_str(), (d / "GAME_1.old").c_str());
         testing::make_directory(d / "game_1");
         write_file(d / "game_1/BASE.DAT", other);
       },
       PathState::kReplaced, "game_1/BASE.DAT"},
      {"deleted", [](const TempDir& d) { ::unlink((d / "GAME_1/BASE.DAT").c_str()); }, PathState::kGone,
       "GAME_1/BASE.DAT"},
      {"a link to nothing in its place",
       [](const TempDir& d) {
         ::unlink((d / "GAME_1/BASE.DAT").c_str());
         // Unlike the plain deletion above, reopening fails here and creates nothing: the link
         // holds the name, and its target is absent.
         ASSERT_EQ(::symlink("nothing", (d / "GAME_1/BASE.DAT").c_str()), 0);
       },
       PathState::kGone, "Path not found"},
      {"the savegame directory gone",
       [](const TempDir& d) { std::rename((d / "GAME_1").c_str(), (d / "GAME_1.old").c_str()); },
       PathState::kGone, "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    TempDir dir;
    testing::write_game(dir, 1, eight_bases("Base "));
    // The file has to be open before the change, since path_state compares what was opened with
    // what the path leads to afterwards.
    BaseFile file = BaseFile::open(1, dir.path());
    c.change(dir);
    EXPECT_EQ(file.path_state(), c.state);
    std::string after;
    try {
      file.reopen();
      after = file.name();
      EXPECT_EQ(file.path_state(), PathState::kOpenedFile);
    } catch (const RuntimeError& error) {
      after = message(error.code());
    }
    EXPECT_EQ(after, c.after_reopen);
  }
}

TEST(BaseFilePath, AReplacedFileIsReadAtThePathAndSavedIntoWhenReopened) {
  TempDir dir;
  const std::vector<BaseRecord> bases = eight_bases("Base ");
  const std::string path = testing::write_game(dir, 1, bases);
  const std::string kept = dir / "old.dat";
  ASSERT_EQ(::link(path.c_str(), kept.c_str()), 0);  // the old file, still to be looked at
  BaseFile file = BaseFile::open(1, dir.path());
  BaseRecord third;
  file.read(3, third);
  StoredBase stored;
  stored.read(third);

  std::vector<BaseRecord> replaced = bases;
  // Index 2 is base 3. This count tells the replacing file's record from the one read through the
  // open file.
  replaced[2].counts[0] = 99;
  replace(path, file_bytes(replaced));
  ASSERT_EQ(file.path_state(), PathState::kReplaced);
  const auto at_path = file.read_at_path(3);
  ASSERT_TRUE(at_path.has_value());
  EXPECT_TRUE(stored.differs(*at_path)) << "base 3 at the path is the replacing file's";

  BaseRecord saved = third;
  // The record saved below stems from the old file, so its counts[0] is not 99. A write replaces
  // the whole record: base 3 loses the 99, while the other seven bases keep what the replacing
  // file holds.
  saved.counts[1] = 42;
  file.reopen();
  file.write(3, saved);
  std::vector<BaseRecord> expected = replaced;
  expected[2] = saved;
  EXPECT_EQ(read_file(path), file_bytes(expected));
  EXPECT_EQ(read_file(kept), file_bytes(bases)) << "the old file changed";
}

TEST(BaseFilePath, ADeletedFileReadsAsNoneAndIsCreatedAnewBySave) {
  TempDir dir;
  const std::string path = testing::write_game(dir, 1, eight_bases("Base "));
  BaseFile file = BaseFile::open(1, dir.path());
  ASSERT_EQ(::unlink(path.c_str()), 0);
  EXPECT_EQ(file.path_state(), PathState::kGone);
  EXPECT_FALSE(file.read_at_path(3).has_value());

  const BaseRecord saved = sample_base("Saved");
  // Reopening creates an empty file at the path. Without it the save would go to the deleted file,
  // which no name leads to any more.
  file.reopen();
  file.write(3, saved);
  // Bases 1 and 2 were never written to the new file, so 2 * 292 = 584 zero bytes stand before the
  // saved record and nothing follows it.
  Bytes expected(2 * kRecordSize, 0);
  const Bytes record = file_bytes({saved});
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(read_file(path), expected);
}

}  // namespace
}  // namespace kistwart
