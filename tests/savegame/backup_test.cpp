#include "savegame/backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/error.h"
#include "savegame/whole_file.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

using testing::TempDir;

std::set<std::string> entries(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

std::string text_of(const std::string& path) {
  const auto bytes = testing::read_file(path);
  return {bytes.begin(), bytes.end()};
}

TEST(Backup, TheBackupTakesTheDataFilesCase) {
  const std::pair<std::string, std::string> cases[] = {
      {"g/BASE.DAT", "g/BASE.BAK"}, {"g/base.dat", "g/base.bak"}, {"./GAME_1/Base.Dat", "./GAME_1/Base.Bak"},
      {"C:\\ufo\\GAME_1\\base.dAT", "C:\\ufo\\GAME_1\\base.bAK"}, {"a.b/BASE", "a.b/BASE.BAK"}, {"BASE.DATA", "BASE.DATA.BAK"},
  };
  for (const auto& [data, backup] : cases) EXPECT_EQ(backup_path(data), backup) << data;
}

TEST(Backup, HoldsTheFileAsReadAndReplacesAnOlderOne) {
  TempDir dir;
  const std::string data = dir / "BASE.DAT";
  testing::write_file(data, {'n', 'e', 'w'});
  testing::write_file(dir / "BASE.BAK", std::vector<std::uint8_t>(5000, 'o'));
  const std::string as_read("as\0read\r\n", 9);

  write_backup(data, as_read);
  EXPECT_EQ(text_of(dir / "BASE.BAK"), as_read);
  EXPECT_EQ(text_of(data), "new");  // never touched
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"BASE.BAK", "BASE.DAT"}));  // no temporary left
}

TEST(Backup, AFailureSaysWhyAndLeavesEverythingAsItWas) {
  TempDir dir;
  const std::string data = dir / "base.dat";
  testing::write_file(data, {'d'});
  // A backup name taken by a directory with something in it cannot be renamed over.
  testing::make_directory(dir / "base.bak/kept");
  try {
    write_backup(data, "content");
    ADD_FAILURE() << "the backup was written";
  } catch (const RuntimeError& error) {
    EXPECT_TRUE(error.detail().starts_with("cannot write " + dir.path() + "/base.bak: ")) << error.detail();
  }
  EXPECT_EQ(text_of(data), "d");
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"base.bak", "base.dat"}));
  EXPECT_EQ(entries(dir / "base.bak"), std::set<std::string>{"kept"});
}

TEST(WholeFile, ReadsAndReplacesWholeFiles) {
  TempDir dir;
  const std::string path = dir / "table.csv";
  const std::string big(100'000, 'x');
  replace_file(path, big);
  EXPECT_EQ(read_whole_file(path), big);
  replace_file(path, "short");
  EXPECT_EQ(read_whole_file(path), "short");
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{"table.csv"});

  try {
    read_whole_file(dir / "missing.csv");
    ADD_FAILURE() << "a missing file was read";
  } catch (const RuntimeError& error) {
    EXPECT_TRUE(error.detail().starts_with("cannot read " + dir.path() + "/missing.csv: ")) << error.detail();
  }
}

TEST(WholeFile, PathsSplitAtEitherSeparator) {
  const struct {
    std::string path, directory, name;
  } cases[] = {{"a/b/c.csv", "a/b", "c.csv"}, {"c.csv", ".", "c.csv"}, {"/c.csv", "/", "c.csv"}, {"a\\c.csv", "a", "c.csv"}};
  for (const auto& c : cases) {
    EXPECT_EQ(directory_of(c.path), c.directory) << c.path;
    EXPECT_EQ(file_name_of(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace kistwart
