#include "app/invocation/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kistwart {
namespace {

Invocation read(std::string_view environment, std::vector<const char*> arguments) {
  return read_invocation(environment, arguments);
}

TEST(Options, KistwartFirstThenTheCommandLineAnywhereUpToDashDash) {
  const struct Case {
    std::string_view environment{};
    std::vector<const char*> arguments{};
    Catalogue names = Catalogue::kGerman;
    std::string names_file{};
    std::string directory = ".";
    Command command = Command::kEdit;
    int savegame = 0;
    std::string csv_file{};
    bool no_ask = false, no_backup = false, dry_run = false;
    std::vector<std::string> rest{};
    char separator = ',';
  } cases[] = {
      {.arguments = {"3"}, .rest = {"3"}},
      {.arguments = {}},
      {.arguments = {"-h"}, .rest = {"-h"}},
      // Anything that is not one of the options keeps its old meaning, in its order; the options
      // may stand anywhere, as getopt permutes them, up to "--".
      {.arguments = {"--foo", "3"}, .rest = {"--foo", "3"}},
      {.arguments = {"--NAMES", "en", "3"}, .rest = {"--NAMES", "en", "3"}},
      {.arguments = {"--names", "en", "3"}, .names = Catalogue::kEnglish, .rest = {"3"}},
      {.arguments = {"3", "--names", "en"}, .names = Catalogue::kEnglish, .rest = {"3"}},
      {.arguments = {"1", "--no-ask", "0"}, .no_ask = true, .rest = {"1", "0"}},
      {.arguments = {"1", "--", "--no-ask", "--"}, .rest = {"1", "--no-ask", "--"}},
      {.arguments = {"--", "-C", "x"}, .rest = {"-C", "x"}},
      {.arguments = {"--no-backup", "--"}, .no_backup = true},
      {.arguments = {"--names=EN", "3"}, .names = Catalogue::kEnglish, .rest = {"3"}},
      {.arguments = {"--names", "../x.txt"}, .names = Catalogue::kNamesFile, .names_file = "../x.txt"},
      {.environment = " --names\ten  --no-ask ", .arguments = {"--names", "de", "2"}, .no_ask = true, .rest = {"2"}},
      {.environment = "--names en", .arguments = {"-C", "ufo", "1"}, .names = Catalogue::kEnglish, .directory = "ufo",
       .rest = {"1"}},
      // A -C is found from the one before it, as make and git find it.
      {.environment = "-C a", .arguments = {"-C", "b", "--no-backup"}, .directory = "a/b", .no_backup = true},
      {.arguments = {"-C", "a", "2", "-C", "../c"}, .directory = "a/../c", .rest = {"2"}},
      {.arguments = {"-C", "a", "-C", "/srv/ufo"}, .directory = "/srv/ufo"},
      {.arguments = {"--list"}, .command = Command::kList},
      {.arguments = {"--list", "--help"}, .command = Command::kList, .rest = {"--help"}},
      {.arguments = {"--export", "3"}, .command = Command::kExport, .savegame = 3},
      {.arguments = {"--export", "10", "-"}, .command = Command::kExport, .savegame = 10, .csv_file = "-"},
      {.arguments = {"--export", "3", "out.csv", "--names", "en"}, .names = Catalogue::kEnglish,
       .command = Command::kExport, .savegame = 3, .csv_file = "out.csv"},
      {.arguments = {"--export", "3", "--names", "en"}, .names = Catalogue::kEnglish, .command = Command::kExport,
       .savegame = 3},
      {.arguments = {"--names", "en", "--export", "3", "--no-ask", "out.csv"}, .names = Catalogue::kEnglish,
       .command = Command::kExport, .savegame = 3, .csv_file = "out.csv", .no_ask = true},
      {.arguments = {"--import", "3", "a.csv", "--dry-run"}, .command = Command::kImport, .savegame = 3,
       .csv_file = "a.csv", .dry_run = true},
      {.arguments = {"--dry-run", "--import", "03", "-"}, .command = Command::kImport, .savegame = 3, .csv_file = "-",
       .dry_run = true},
      {.arguments = {"--export", "1", "--csv-separator", ";"}, .command = Command::kExport, .savegame = 1, .separator = ';'},
      {.arguments = {"--csv-separator=\t", "--export", "1"}, .command = Command::kExport, .savegame = 1, .separator = '\t'},
      {.environment = "--csv-separator=TAB", .arguments = {"--export", "1", "x"}, .command = Command::kExport,
       .savegame = 1, .csv_file = "x", .separator = '\t'},
      {.arguments = {"--csv-separator", "\\t", "--csv-separator", ","}, .separator = ','},
  };
  for (const Case& c : cases) {
    const Invocation got = read(c.environment, c.arguments);
    const Options& o = got.options;
    const std::string name = std::string(c.environment) + " | " + (c.arguments.empty() ? "" : c.arguments[0]);
    EXPECT_EQ(o.names, c.names) << name;
    EXPECT_EQ(o.names_file, c.names_file) << name;
    EXPECT_EQ(o.directory, c.directory) << name;
    EXPECT_EQ(o.command, c.command) << name;
    EXPECT_EQ(o.savegame, c.savegame) << name;
    EXPECT_EQ(o.csv_file, c.csv_file) << name;
    EXPECT_EQ(o.no_ask, c.no_ask) << name;
    EXPECT_EQ(o.no_backup, c.no_backup) << name;
    EXPECT_EQ(o.dry_run, c.dry_run) << name;
    EXPECT_EQ(got.arguments, c.rest) << name;
    EXPECT_EQ(o.csv_separator, c.separator) << name;
  }
}

TEST(Options, AWrongUseIsOnePlainLine) {
  const struct {
    std::string_view environment;
    std::vector<const char*> arguments;
    std::string line;
  } cases[] = {
      {"--foo", {"3"}, "kistwart: KISTWART: unknown option --foo"},
      {"--names en 3", {}, "kistwart: KISTWART: unknown option 3"},
      {"--names", {"3"}, "kistwart: KISTWART: --names needs de, en or a names file"},
      {"", {"--names"}, "kistwart: --names needs de, en or a names file"},
      {"", {"--names="}, "kistwart: --names needs de, en or a names file"},
      {"", {"-C"}, "kistwart: -C needs a directory"},
      {"", {"--export"}, "kistwart: --export needs a savegame number"},
      {"", {"--export", "11"}, "kistwart: --export: no savegame \"11\": savegames are 1 to 10"},
      {"", {"--import", "x", "a.csv"}, "kistwart: --import: no savegame \"x\": savegames are 1 to 10"},
      {"", {"--export", "99999999999"}, "kistwart: --export: no savegame \"99999999999\": savegames are 1 to 10"},
      {"", {"--import", "1"}, "kistwart: --import needs a file after the savegame number (- for standard input)"},
      {"", {"--list", "--export", "1"}, "kistwart: --list and --export do not go together"},
      {"--list", {"--list"}, "kistwart: --list and --list do not go together"},
      {"", {"--dry-run", "3"}, "kistwart: --dry-run goes with --import only"},
      {"", {"--export", "1", "--csv-separator", "|"}, "kistwart: --csv-separator takes \",\", \";\" or tab, not \"|\""},
      {"", {"--csv-separator"}, "kistwart: --csv-separator needs \",\", \";\" or tab"},
      {"", {"--list", "3"}, "kistwart: --list takes no other argument: 3"},
      {"", {"--foo", "--list"}, "kistwart: --list takes no other argument: --foo"},
      {"", {"3", "--export", "1"}, "kistwart: --export takes no other argument: 3"},
      {"", {"1", "--names"}, "kistwart: --names needs de, en or a names file"},
      {"--", {"1"}, "kistwart: KISTWART: unknown option --"},
      {"", {"--export", "1", "a.csv", "b\x1b"}, "kistwart: --export takes no other argument: b?"},
  };
  for (const auto& c : cases) {
    try {
      read(c.environment, c.arguments);
      ADD_FAILURE() << "read without an error: " << c.line;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.line(), c.line);
    }
  }
}

TEST(Options, DirectoryMustBeOneAndNamesTheFilesGiven) {
  testing::TempDir dir;
  testing::write_file(dir / "file", {'x'});
  Options options;
  options.directory = dir.path();
  EXPECT_NO_THROW(check_directory(options));
  for (const std::string& bad : {dir / "file", dir / "missing"}) {
    options.directory = bad;
    try {
      check_directory(options);
      ADD_FAILURE() << bad;
    } catch (const UsageError& error) {
      EXPECT_TRUE(error.line().starts_with("kistwart: -C " + bad + ": ")) << error.line();
    }
  }

  options.directory = "ufo";
  EXPECT_EQ(in_directory(options, "names.txt"), "ufo/names.txt");
  EXPECT_EQ(in_directory(options, "/tmp/names.txt"), "/tmp/names.txt");
  EXPECT_EQ(in_directory(options, "C:\\names.txt"), "C:\\names.txt");
  options.directory = ".";
  EXPECT_EQ(in_directory(options, "names.txt"), "names.txt");
}

TEST(Options, AFontHeightInPixels) {
  EXPECT_EQ(read("", {"--font-height", "12", "3"}).options.font_height, 12);
  EXPECT_EQ(read("--font-height 5", {"--font-height", "72"}).options.font_height, 72);
  EXPECT_EQ(read("", {"3"}).options.font_height, 0);
  for (const char* wrong : {"4", "73", "x", "-8", "012"}) {
    try {
      read("", {"--font-height", wrong});
      ADD_FAILURE() << "read without an error: " << wrong;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.line(), "kistwart: --font-height: no height \"" + std::string(wrong) + "\": heights are 5 to 72 pixels");
    }
  }
}

}  // namespace
}  // namespace kistwart
