#include "app/commands/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/commands/commands_fixture.h"
#include "app/commands/stores_table.h"

namespace kistwart {
namespace {

void write_text(const std::string& path, std::string_view text) { testing::write_file(path, Bytes(text.begin(), text.end())); }

// Latin-1 text (all that the item names use) from UTF-8 into Windows-1252 bytes, with CRLF.
std::string windows_1252(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '\n') bytes += '\r';
    bytes += c == 0xC2 || c == 0xC3 ? static_cast<char>(static_cast<unsigned char>(utf8[++i]) + (c == 0xC3 ? 0x40 : 0)) : utf8[i];
  }
  return bytes;
}

TEST_F(CommandsTest, ListShowsEverySavegameAndItsBasesAndMakesNothing) {
  testing::make_directory(dir_ / "game_2");  // no base file
  testing::write_game(dir_, 3, {BaseRecord{}});
  testing::write_file(dir_ / "GAME_4", {'x'});  // not a directory
  testing::write_game(dir_, 10, {BaseRecord{}, testing::sample_base("Zehn")});
  EXPECT_EQ(run(Command::kList), 0);
  // The sample bases hold 901.7 units and have no General Stores.
  EXPECT_EQ(streams_.output,
            "GAME_1\t1\t94\tAlpha\t901.7/0\nGAME_1\t3\t94\tGamma\t901.7/0\nGAME_2\nGAME_3\n"
            "GAME_10\t2\t94\tZehn\t901.7/0\n");
  EXPECT_EQ(streams_.errors, "");
  EXPECT_TRUE(entries(dir_ / "game_2").empty());
}

TEST_F(CommandsTest, ExportGoesToStandardOutputOrWholeIntoAFile) {
  ASSERT_EQ(run(Command::kExport, 1), 0);
  const std::string csv = streams_.output;
  EXPECT_TRUE(csv.starts_with("base,base_name,item,item_name,count\n1,Alpha,0,Stingray Raketenwerfer,0\n"));

  testing::write_file(dir_ / "old.csv", Bytes(100'000, 'x'));
  options_.names = Catalogue::kEnglish;
  ASSERT_EQ(run(Command::kExport, 1, "old.csv"), 0);  // named from the -C directory
  const Bytes written = testing::read_file(dir_ / "old.csv");
  EXPECT_EQ(std::string(written.begin(), written.end()), export_csv(read_bases(BaseFile::open(1, dir_.path())),
                                                                     Catalogues::english_item_names()));
  EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"GAME_1", "old.csv"}));
  EXPECT_EQ(streams_.output, "");
}

// A player's savegames in a folder named outside ASCII: folder and file names are UTF-8 throughout.
TEST_F(CommandsTest, AFolderAndAFileNamedOutsideASCII) {
  const std::string folder = dir_ / "Spielst\xC3\xA4nde";
  testing::make_directory(folder + "/GAME_2");
  testing::write_file(folder + "/GAME_2/BASE.DAT", testing::read_file(path_));
  options_.directory = folder;
  EXPECT_EQ(run(Command::kList), 0) << streams_.errors;
  EXPECT_EQ(streams_.output, "GAME_2\t1\t94\tAlpha\t901.7/0\nGAME_2\t3\t94\tGamma\t901.7/0\n");
  ASSERT_EQ(run(Command::kExport, 2, "Bestand \xC3\x9F.csv"), 0) << streams_.errors;
  const Bytes csv = testing::read_file(folder + "/Bestand \xC3\x9F.csv");
  std::string edited(csv.begin(), csv.end());
  const std::string from = "\n1,Alpha,32,Lasergewehr,32\n";
  ASSERT_NE(edited.find(from), std::string::npos);
  edited.replace(edited.find(from), from.size(), "\n1,Alpha,32,Lasergewehr,7\n");
  testing::write_file(folder + "/Bestand \xC3\x9F.csv", Bytes(edited.begin(), edited.end()));
  ASSERT_EQ(run(Command::kImport, 2, "Bestand \xC3\x9F.csv"), 0) << streams_.errors;
  EXPECT_EQ(streams_.output, "base 1 Alpha: Lasergewehr 32 -> 7\nbackup BASE.BAK\n");
  EXPECT_EQ(run(Command::kExport, 5), 1);
  EXPECT_TRUE(streams_.errors.starts_with("kistwart: cannot open GAME_5 in ")) << streams_.errors;
  EXPECT_NE(streams_.errors.find("Spielst\xC3\xA4nde: "), std::string::npos) << streams_.errors;
}

TEST_F(CommandsTest, AnUnchangedRoundTripWritesNothingNotEvenABackup) {
  input_ = edited_export("", "");
  EXPECT_EQ(run(Command::kImport, 1, "-"), 0);
  EXPECT_EQ(streams_.output, "no count differs: nothing written\n");
  EXPECT_EQ(testing::read_file(path_), before_);
  EXPECT_EQ(entries(dir_ / "GAME_1"), std::set<std::string>{"BASE.DAT"});
}

TEST_F(CommandsTest, ImportWritesOnlyTheChangedRecordsAfterABackup) {
  // The file ends inside base 3, which is there all the same: a write of its record would make
  // the file longer.
  before_.resize(2 * kRecordSize + 20);
  testing::write_file(path_, before_);
  input_ = edited_export("\n1,Alpha,32,Lasergewehr,32\n", "\n1,Alpha,32,Lasergewehr,200\n");
  ASSERT_EQ(run(Command::kImport, 1, "-"), 0) << streams_.errors;
  EXPECT_EQ(streams_.output, "base 1 Alpha: Lasergewehr 32 -> 200\nbackup BASE.BAK\n");

  Bytes expected = before_;
  expected[96 + 2 * 32] = 200;  // base 1's count of item 32, low byte first
  EXPECT_EQ(testing::read_file(path_), expected);
  EXPECT_EQ(testing::read_file(dir_ / "GAME_1/BASE.BAK"), before_);
  EXPECT_EQ(entries(dir_ / "GAME_1"), (std::set<std::string>{"BASE.BAK", "BASE.DAT"}));
}

TEST_F(CommandsTest, ADryRunOrNoBackupAsked) {
  input_ = edited_export("\n1,Alpha,5,Plasmastrahl,5\n", "\n1,Alpha,5,Plasmastrahl,6\n");
  options_.dry_run = true;
  ASSERT_EQ(run(Command::kImport, 1, "-"), 0);
  EXPECT_EQ(streams_.output, "base 1 Alpha: Plasmastrahl 5 -> 6\nnothing written (dry run)\n");
  EXPECT_EQ(testing::read_file(path_), before_);
  EXPECT_EQ(entries(dir_ / "GAME_1"), std::set<std::string>{"BASE.DAT"});

  options_.dry_run = false;
  options_.no_backup = true;
  ASSERT_EQ(run(Command::kImport, 1, "-"), 0);
  EXPECT_EQ(streams_.output, "base 1 Alpha: Plasmastrahl 5 -> 6\n");
  EXPECT_NE(testing::read_file(path_), before_);
  EXPECT_EQ(entries(dir_ / "GAME_1"), std::set<std::string>{"BASE.DAT"});
}

TEST_F(CommandsTest, ASpreadsheetsSemicolonsAndWindows1252AreReadAndSaid) {
  // As a German spreadsheet saves an export opened with semicolons: its own code page, CRLF.
  options_.csv_separator = ';';
  input_ = edited_export("\n1;Alpha;36;Granate mit Näherungszünder;36\n", "\n1;Alpha;36;Granate mit Näherungszünder;40\n");
  write_text(dir_ / "stores.csv", windows_1252(input_));
  ASSERT_EQ(run(Command::kImport, 1, "stores.csv"), 0) << streams_.errors;
  EXPECT_EQ(streams_.output,
            "stores.csv: read as Windows-1252 (it is not UTF-8)\n"
            "base 1 Alpha: Granate mit Näherungszünder 36 -> 40\n"
            "backup BASE.BAK\n");

  // The note comes with the errors too, where the names still do not match.
  write_text(dir_ / "stores.csv", "base;base_name;item;item_name;count\n1;;2;\xFC;1\n");
  EXPECT_EQ(run(Command::kImport, 1, "stores.csv"), 1);
  EXPECT_EQ(streams_.errors,
            "kistwart: stores.csv: read as Windows-1252 (it is not UTF-8)\n"
            "kistwart: line 2: item 2 is \"Geschuetz\" or \"Cannon\", not \"ü\"\n"
            "kistwart: nothing written to GAME_1/BASE.DAT\n");
}

TEST_F(CommandsTest, AnImportThatTakesABaseOverItsStoresCapacityWarnsAndWritesAllTheSame) {
  BaseRecord base = testing::sample_base("Alpha");  // 901.7 units
  testing::set_general_stores(base, 19);             // 950
  path_ = testing::write_game(dir_, 1, {base});
  before_ = testing::read_file(path_);
  input_ = edited_export("\n1,Alpha,10,Panzer Geschütz,10\n", "\n1,Alpha,10,Panzer Geschütz,19\n");  // 6.0 each
  const std::string warning =
      "kistwart: base 1 Alpha: stores over capacity (955.7/950): no purchases or transfers into it\n";
  for (const bool dry_run : {true, false}) {
    options_.dry_run = dry_run;
    ASSERT_EQ(run(Command::kImport, 1, "-"), 0) << dry_run;
    EXPECT_EQ(streams_.output, std::string("base 1 Alpha: Panzer Geschütz 10 -> 19\n") +
                                   (dry_run ? "nothing written (dry run)\n" : "backup BASE.BAK\n"))
        << dry_run;
    EXPECT_EQ(streams_.errors, warning) << dry_run;
    EXPECT_EQ(testing::read_file(path_) == before_, dry_run);
  }
}

TEST_F(CommandsTest, AFailedBackupWritesNothing) {
  testing::make_directory(dir_ / "GAME_1/BASE.BAK/kept");
  input_ = edited_export("\n1,Alpha,5,Plasmastrahl,5\n", "\n1,Alpha,5,Plasmastrahl,6\n");
  EXPECT_EQ(run(Command::kImport, 1, "-"), 1);
  EXPECT_TRUE(streams_.errors.starts_with("kistwart: cannot back up GAME_1/BASE.DAT, so nothing was written: cannot write "))
      << streams_.errors;
  EXPECT_EQ(streams_.output, "");
  EXPECT_EQ(testing::read_file(path_), before_);
}

TEST_F(CommandsTest, AWrongLineLeavesTheFileUntouched) {
  testing::write_file(dir_ / "edited.csv", [&] {
    const std::string csv = edited_export("\n1,Alpha,5,Plasmastrahl,5\n", "\n1,Alpha,5,Plasmastrahl,6\n1,Alpha,6,Plasmastrahl,7\n");
    return Bytes(csv.begin(), csv.end());
  }());
  EXPECT_EQ(run(Command::kImport, 1, "edited.csv"), 1);
  EXPECT_EQ(streams_.errors,
            "kistwart: line 8: item 6 is \"Stingray -Raketen\" or \"Stingray Missiles\", not \"Plasmastrahl\"\n"
            "kistwart: line 9: base 1 item 6 again; it was on line 8\n"
            "kistwart: nothing written to GAME_1/BASE.DAT\n");
  EXPECT_EQ(streams_.output, "");
  EXPECT_EQ(testing::read_file(path_), before_);
  EXPECT_EQ(entries(dir_ / "GAME_1"), std::set<std::string>{"BASE.DAT"});
}

TEST_F(CommandsTest, WhatIsMissingIsAPlainLine) {
  testing::make_directory(dir_ / "GAME_2");
  const struct {
    Command command;
    int savegame;
    std::string csv_file, starts;
  } cases[] = {
      {Command::kExport, 5, "", "kistwart: cannot open GAME_5 in "},
      {Command::kExport, 2, "", "kistwart: cannot open GAME_2/BASE.DAT: "},
      {Command::kImport, 2, "-", "kistwart: cannot open GAME_2/BASE.DAT: "},
      {Command::kImport, 1, "none.csv", "kistwart: cannot read " + (dir_ / "none.csv") + ": "},
      {Command::kExport, 1, "no/such/dir/out.csv", "kistwart: cannot write " + (dir_ / "no/such/dir/out.csv") + ": "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.command, c.savegame, c.csv_file), 1) << c.starts;
    EXPECT_TRUE(streams_.errors.starts_with(c.starts)) << streams_.errors;
    EXPECT_EQ(std::count(streams_.errors.begin(), streams_.errors.end(), '\n'), 1) << streams_.errors;
  }
  EXPECT_TRUE(entries(dir_ / "GAME_2").empty());
  EXPECT_EQ(testing::read_file(path_), before_);
}

TEST_F(CommandsTest, ABadNamesFileIsABadUse) {
  testing::write_file(dir_ / "names.txt", {'a', '\n'});
  options_.names = Catalogue::kNamesFile;
  options_.names_file = "names.txt";
  EXPECT_EQ(run(Command::kList), 2);
  EXPECT_EQ(streams_.errors, "kistwart: " + (dir_ / "names.txt") + ": line 2: missing: the file ends after 1 names, and 96 are needed\n");
  EXPECT_EQ(streams_.output, "");
}

}  // namespace
}  // namespace kistwart
