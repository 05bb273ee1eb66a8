// The plain words a failing base file operation carries: what was being done, on which file, and
// the system's own words.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

#include "savegame/base_file.h"
#include "support/child.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

using testing::TempDir;

// The detail of the failure `operation` ends with, or what went otherwise.
std::string detail_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RuntimeError& error) {
    return error.detail();
  }
  return "no failure";
}

// GAME_<n> (as spelt) with a base file of `size` bytes and these rights, as spelt.
void make_game(const TempDir& dir, const std::string& directory, const std::string& file, std::size_t size,
               mode_t mode) {
  testing::make_directory(dir / directory);
  const std::string path = dir / (directory + "/" + file);
  testing::write_file(path, std::vector<std::uint8_t>(size, 1));
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

TEST(BaseFileMessages, SayWhatFailedOnWhichPathInTheSystemsWords) {
  const struct {
    const char* condition;
    std::function<void(const TempDir&)> set_up;
    std::function<void(const TempDir&)> operation;
    bool other_user;  // file rights that root would not feel
    std::string detail;  // "<dir>" stands for the scratch directory
  } cases[] = {
      {"no savegame directory", [](const TempDir&) {},
       [](const TempDir& d) { BaseFile::open(1, d.path()); }, false,
       "cannot open GAME_1 in <dir>: No such file or directory"},
      {"savegame directory is a file", [](const TempDir& d) { testing::write_file(d / "GAME_1", {}); },
       [](const TempDir& d) { BaseFile::open(1, d.path()); }, false,
       "cannot open GAME_1 in <dir>: Not a directory"},
      {"base file is a directory",
       [](const TempDir& d) {
         testing::make_directory(d / "GAME_1");
         testing::make_directory(d / "GAME_1/BASE.DAT");
       },
       [](const TempDir& d) { BaseFile::open(1, d.path()); }, false,
       "cannot open GAME_1/BASE.DAT: Is a directory"},
      {"base file cannot be made",
       [](const TempDir& d) {
         testing::make_directory(d / "GAME_1");
         ::chmod((d / "GAME_1").c_str(), 0555);
       },
       [](const TempDir& d) { BaseFile::open(1, d.path()); }, true,
       "cannot create GAME_1/BASE.DAT: Permission denied"},
      {"savegame directory that cannot be searched",
       [](const TempDir& d) {
         make_game(d, "GAME_1", "BASE.DAT", 2336, 0644);
         ::chmod((d / "GAME_1").c_str(), 0666);
       },
       [](const TempDir& d) { BaseFile::open(1, d.path()); }, true,
       "cannot open GAME_1/BASE.DAT: Permission denied"},
      {"read-only file, as found in lower case, saved",
       [](const TempDir& d) { make_game(d, "game_2", "base.dat", 2336, 0444); },
       [](const TempDir& d) { BaseFile::open(2, d.path()).write(3, BaseRecord{}); }, true,
       "cannot write game_2/base.dat: Permission denied (base 3 not saved)"},
      {"write-only file read",
       [](const TempDir& d) { make_game(d, "GAME_1", "BASE.DAT", 2336, 0222); },
       [](const TempDir& d) {
         BaseRecord record;
         BaseFile::open(1, d.path()).read(2, record);
       },
       true, "cannot read GAME_1/BASE.DAT: Permission denied (base 2 not read)"},
      {"save past the file-size limit",
       [](const TempDir& d) { make_game(d, "GAME_1", "BASE.DAT", 300, 0644); },
       [](const TempDir& d) {
         std::signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{400, 400};
         if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) BaseFile::open(1, d.path()).write(2, BaseRecord{});
       },
       false, "cannot write GAME_1/BASE.DAT: File too large (base 2 not saved)"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    c.set_up(dir);
    std::string expected = c.detail;
    if (auto at = expected.find("<dir>"); at != std::string::npos) expected.replace(at, 5, dir.path());
    // Each in a child of its own: a file-size limit or dropped rights stay there.
    const auto detail =
        testing::run_in_child(dir.path(), c.other_user, [&] { return detail_of([&] { c.operation(dir); }); });
    if (!detail) {
      // Only a child that gives up root's rights may fail to run; its cases are then left out.
      if (!c.other_user) ADD_FAILURE() << c.condition << ": " << testing::kNoChildReason;
      continue;
    }
    EXPECT_EQ(*detail, expected) << c.condition;
  }
}

}  // namespace
}  // namespace kistwart
