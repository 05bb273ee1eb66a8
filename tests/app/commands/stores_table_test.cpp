#include "app/commands/stores_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "savegame/data_stream.h"
#include "support/game.h"

namespace kistwart {
namespace {

constexpr std::string_view kHeader = "base,base_name,item,item_name,count\n";

Catalogues program_catalogues() {
  Catalogues catalogues;
  DataStream stream(item_entries());
  load_item_catalogue(stream, catalogues.german);
  return catalogues;
}

// Base 1 "Alpha", base 2 an empty slot, base 3 a name that needs quotes and ends in blanks.
Bases sample_bases() {
  Bases bases{};
  bases[0] = testing::sample_base("Alpha");
  bases[2] = testing::sample_base("Rhein, \"Main\" ");
  bases[2].name[15] = 'x';  // after the zero that ends the name: never shown
  return bases;
}

class StoresTableTest : public ::testing::Test {
 protected:
  // The import of `lines` after the header.
  ImportPlan plan(const std::string& lines) { return plan_import(std::string(kHeader) + lines, bases_, catalogues_); }

  Catalogues catalogues_ = program_catalogues();
  Bases bases_ = sample_bases();
};

TEST_F(StoresTableTest, ExportWritesEveryItemOfEveryBaseThatIsThere) {
  const std::string csv = export_csv(bases_, catalogues_.german);
  ASSERT_TRUE(csv.starts_with(kHeader));
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * kItemCount);
  EXPECT_NE(csv.find("\n1,Alpha,0,Stingray Raketenwerfer,0\n1,Alpha,1,Avalanche Raketenwerfer,1\n"), std::string::npos);
  EXPECT_NE(csv.find("\n1,Alpha,36,Granate mit Näherungszünder,36\n"), std::string::npos);
  EXPECT_NE(csv.find("\n3,\"Rhein, \"\"Main\"\"\",95,SWT -Fusionsbombe,45\n"), std::string::npos);
  EXPECT_EQ(csv.find("\n2,"), std::string::npos);

  const std::string english = export_csv(bases_, catalogues_.english);
  EXPECT_NE(english.find("\n1,Alpha,33,Heavy Laser,33\n"), std::string::npos);
}

TEST_F(StoresTableTest, AnUnchangedExportChangesNothing) {
  for (const ItemNames* names : {&catalogues_.german, &catalogues_.english}) {
    const ImportPlan unchanged = plan_import(export_csv(bases_, *names), bases_, catalogues_);
    EXPECT_TRUE(unchanged.errors.empty()) << unchanged.errors.front().why();
    EXPECT_TRUE(unchanged.changes.empty());
  }
}

TEST_F(StoresTableTest, AnExportInAnySeparatorImportsUnchanged) {
  for (char separator : {',', ';', '\t'}) {
    const std::string csv = export_csv(bases_, catalogues_.german, separator);
    EXPECT_TRUE(csv.starts_with("base" + std::string(1, separator) + "base_name")) << separator;
    const ImportPlan unchanged = plan_import(csv, bases_, catalogues_);
    EXPECT_TRUE(unchanged.errors.empty()) << separator << ": " << unchanged.errors.front().why();
    EXPECT_TRUE(unchanged.changes.empty()) << separator;
  }
  EXPECT_NE(export_csv(bases_, catalogues_.german, ';').find("\n1;Alpha;6;Stingray -Raketen;6\n"), std::string::npos);
}

// UTF-8 text of one- and two-byte characters as UTF-16LE after its byte-order mark, with CRLF:
// what a spreadsheet saves as Unicode text.
std::string utf16_text(std::string_view utf8) {
  std::string bytes = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    unsigned code = static_cast<unsigned char>(utf8[i]);
    if (code >= 0xC0) code = (code & 0x1F) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
    if (code == '\n') bytes += std::string("\r\0", 2);
    bytes += static_cast<char>(code & 0xFF);
    bytes += static_cast<char>(code >> 8);
  }
  return bytes;
}

TEST_F(StoresTableTest, UnicodeTextWithTabsImportsUnchanged) {
  const ImportPlan unchanged = plan_import(utf16_text(export_csv(bases_, catalogues_.german, '\t')), bases_, catalogues_);
  EXPECT_TRUE(unchanged.errors.empty()) << unchanged.errors.front().line() << ": " << unchanged.errors.front().why();
  EXPECT_TRUE(unchanged.changes.empty());
  EXPECT_EQ(unchanged.encoding, TextEncoding::kUtf16);
}

TEST_F(StoresTableTest, CountsAsSpreadsheetsOfEveryLocaleWriteThem) {
  const struct {
    std::string_view header;
    std::string_view line;  // a change of base 1's item 2, held 2
    std::optional<int> to;  // none: the line is wrong
  } cases[] = {
      {"base;base_name;item;item_name;count", "1;Alpha;2;Cannon;20,00", 20},
      {"base;base_name;item;item_name;count", "1;Alpha;2;Cannon;\"7,0\"", 7},
      {"base;base_name;item;item_name;count", "1;Alpha;2;Cannon;1.000", std::nullopt},  // a thousand there
      {"base;base_name;item;item_name;count", "1;Alpha;2;Cannon;2,5", std::nullopt},
      {"base;base_name;item;item_name;count", "1;Alpha;2;Cannon;20,", std::nullopt},
      {"base,base_name,item,item_name,count", "1,Alpha,2,Cannon,20.0", 20},
      {"base,base_name,item,item_name,count", "1,Alpha,2,Cannon,\"20,0\"", std::nullopt},
      {"base\tbase_name\titem\titem_name\tcount", "1\tAlpha\t2\tCannon\t20,0", 20},
      {"base\tbase_name\titem\titem_name\tcount", "1\tAlpha\t2\tCannon\t20.0", 20},
      // Empty columns after the five, as a spreadsheet keeps them for a column once used.
      {"base;base_name;item;item_name;count;;", "1;Alpha;2;Cannon;9;;", 9},
      {"base;base_name;item;item_name;count", "1;Alpha;2;Cannon;9;x", std::nullopt},
  };
  for (const auto& c : cases) {
    const ImportPlan plan = plan_import(std::string(c.header) + "\r\n" + std::string(c.line) + "\r\n", bases_, catalogues_);
    if (!c.to) {
      EXPECT_EQ(plan.errors.size(), 1u) << c.line;
      continue;
    }
    ASSERT_TRUE(plan.errors.empty()) << c.line << ": " << plan.errors.front().why();
    ASSERT_EQ(plan.changes.size(), 1u) << c.line;
    EXPECT_EQ(plan.changes[0].to, *c.to) << c.line;
  }
}

TEST_F(StoresTableTest, AFirstLineThatNamesTheSeparatorIsNoRecord) {
  const std::string header = "base;base_name;item;item_name;count\r\n";
  const ImportPlan plan = plan_import("sep=;\r\n" + header + "1;Alpha;2;Cannon;20\r\n", bases_, catalogues_);
  ASSERT_TRUE(plan.errors.empty()) << plan.errors.front().why();
  ASSERT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(plan.changes[0].to, 20);
  // Commas in the names, the hint decides; a wrong line keeps its number in the file.
  const ImportPlan wrong = plan_import("sep=;\n" + header + "1;Alpha, the first;2;Cannon;x\n", bases_, catalogues_);
  ASSERT_EQ(wrong.errors.size(), 1u);
  EXPECT_EQ(wrong.errors.front().line(), 3);
}

TEST_F(StoresTableTest, OnlyCountsThatDifferAreChanges) {
  const ImportPlan changed = plan(
      "3,any name,5,Plasma Beam,200\n"
      "1,,32,Lasergewehr,20\n"
      "1,Alpha,33,Heavy Laser,33\n"                 // as the file holds it
      "1,Alpha,0,Stingray Raketenwerfer_____,7\n");  // padding aside, the name is the item's
  ASSERT_TRUE(changed.errors.empty()) << changed.errors.front().why();
  ASSERT_EQ(changed.changes.size(), 3u);
  const ImportChange expected[] = {{1, 0, 0, 7}, {1, 32, 32, 20}, {3, 5, 5, 200}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(changed.changes[i].base, expected[i].base);
    EXPECT_EQ(changed.changes[i].item, expected[i].item);
    EXPECT_EQ(changed.changes[i].from, expected[i].from);
    EXPECT_EQ(changed.changes[i].to, expected[i].to);
  }
  EXPECT_EQ(change_line(changed.changes[1], bases_, catalogues_.english), "base 1 Alpha: Laser Rifle 32 -> 20");
  EXPECT_EQ(change_line(changed.changes[2], bases_, catalogues_.german), "base 3 Rhein, \"Main\": Plasmastrahl 5 -> 200");
}

TEST_F(StoresTableTest, CountsOutsideTheRangeStandOnlyAsTheFileHoldsThem) {
  bases_[0].counts[7] = 300;
  bases_[0].counts[8] = -1;
  const ImportPlan kept = plan("1,Alpha,7,Avalanche Missiles,300\n1,Alpha,8,Cannon Rounds(x50),-1\n");
  EXPECT_TRUE(kept.errors.empty());
  EXPECT_TRUE(kept.changes.empty());
  const ImportPlan lowered = plan("1,Alpha,7,Avalanche Missiles,255\n");
  ASSERT_EQ(lowered.changes.size(), 1u);
  EXPECT_EQ(lowered.changes[0].from, 300);
}

TEST_F(StoresTableTest, EveryWrongLineIsFoundAndSaysWhy) {
  const ImportPlan wrong = plan(
      "1,Alpha,0,Stingray Launcher,1\n"       // 2: fine
      "1,Alpha,1\n"                           // 3
      "9,Alpha,1,Avalanche Launcher,1\n"      // 4
      "x,Alpha,1,Avalanche Launcher,1\n"      // 5
      "2,,1,Avalanche Launcher,1\n"           // 6
      "1,Alpha,96,UNKNOWN,1\n"                // 7
      "1,Alpha,0,Stingray Launcher,2\n"       // 8
      "1,Alpha,2,Avalanche Launcher,1\n"      // 9: a line moved by hand
      "1,Alpha,3,Fusion Ball Launcher,1.5\n"  // 10
      "1,Alpha,4,Laser Cannon,256\n"          // 11
      "1,Alpha,5,Plasma Beam,-1\n"            // 12
      "\n"                                    // 13
      "1,Alpha,6,Stingray Missiles, 6\n"      // 14
      "1,Alpha,7,Avalanche Missiles,1234567\n");  // 15
  const std::pair<int, std::string> expected[] = {
      {3, "3 fields, where a line has 5 (base,base_name,item,item_name,count)"},
      {4, "base \"9\" is not a base number (1 to 8)"},
      {5, "base \"x\" is not a base number (1 to 8)"},
      {6, "base 2 is an empty slot"},
      {7, "item \"96\" is not an item number (0 to 95)"},
      {8, "base 1 item 0 again; it was on line 2"},
      {9, "item 2 is \"Geschuetz\" or \"Cannon\", not \"Avalanche Launcher\""},
      {10, "count \"1.5\" is not a whole number"},
      {11, "count 256 is not 0 to 255 (the file holds 4)"},
      {12, "count -1 is not 0 to 255 (the file holds 5)"},
      {13, "an empty line"},
      {14, "count \" 6\" is not a whole number"},
      {15, "count 1234567 is not 0 to 255 (the file holds 7)"},
  };
  ASSERT_EQ(wrong.errors.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(wrong.errors[i].line(), expected[i].first);
    EXPECT_EQ(wrong.errors[i].why(), expected[i].second);
  }
}

TEST_F(StoresTableTest, AnItemWithoutANameIsToldByItsNumber) {
  EXPECT_EQ(item_label(catalogues_.english[44], 44), "UNKNOWN (item 44)");
  EXPECT_EQ(item_label(catalogues_.german[43], 43), "UNKNOWN (item 43)");  // "UNKNOWN." there
  EXPECT_EQ(item_label(catalogues_.english[32], 32), "Laser Rifle");
  EXPECT_EQ(item_label(display_name("Mine "), 32), "Mine");
  const ImportPlan changed = plan("1,Alpha,44,UNKNOWN.,3\n");
  ASSERT_EQ(changed.changes.size(), 1u) << changed.errors.front().why();
  EXPECT_EQ(change_line(changed.changes[0], bases_, catalogues_.english), "base 1 Alpha: UNKNOWN (item 44) 44 -> 3");

  // A names file's name is one that a line may have, and is named where the line has another.
  ItemNames names = catalogues_.english;
  names[2] = display_name("Kanone");
  catalogues_.names_file = names;
  EXPECT_TRUE(plan("1,Alpha,2,Kanone,3\n").errors.empty());
  const ImportPlan wrong = plan("1,Alpha,2,Canon,3\n1,Alpha,3,Fusion,3\n");
  ASSERT_EQ(wrong.errors.size(), 2u);
  EXPECT_EQ(wrong.errors[0].why(), "item 2 is \"Geschuetz\", \"Cannon\" or \"Kanone\", not \"Canon\"");
  EXPECT_EQ(wrong.errors[1].why(), "item 3 is \"Fusionskugelwerfer\" or \"Fusion Ball Launcher\", not \"Fusion\"");
}

TEST_F(StoresTableTest, TheHeaderComesFirstAndInItsOrder) {
  const std::string wanted = "the first line must be base,base_name,item,item_name,count";
  const std::pair<std::string, std::string> cases[] = {
      {"", "no header: " + wanted},
      {"1,Alpha,0,Stingray Launcher,1\n", "no header: " + wanted},
      {"base,item,base_name,item_name,count\n", "the columns are in another order: " + wanted},
      {"base,base_name,item,item_name,count,note\n", "unknown columns: " + wanted},
      {"Base,Base_Name,Item,Item_Name,Count\n", "unknown columns: " + wanted},
      {"\"open\n", "a quoted field that is never closed"},
  };
  for (const auto& [csv, why] : cases) {
    const ImportPlan refused = plan_import(csv, bases_, catalogues_);
    ASSERT_EQ(refused.errors.size(), 1u) << csv;
    EXPECT_EQ(refused.errors[0].line(), 1) << csv;
    EXPECT_EQ(refused.errors[0].why(), why);
  }
}

TEST_F(StoresTableTest, BasesReadAsPeopleWriteThem) {
  EXPECT_EQ(base_name_text(bases_[2]), "Rhein, \"Main\"");
  BaseRecord symbols = testing::sample_base("\x01\x1b[2J\x84");
  EXPECT_EQ(base_name_text(symbols), "☺←[2Jä");  // no control byte reaches a terminal or a table
  EXPECT_EQ(item_kinds(bases_[0]), 96 - 2);  // counts of 0 (items 0 and 50) are no kinds
  bases_[0].counts[1] = -3;
  EXPECT_EQ(item_kinds(bases_[0]), 96 - 3);
}

TEST_F(StoresTableTest, AnImportThatTakesABaseOverItsStoresCapacityIsTold) {
  // Base 1 holds 96.0 units in two General Stores (100), base 3 the same and a third one being built.
  for (BaseRecord* base : {&bases_[0], &bases_[2]}) {
    base->counts.fill(0);
    base->counts[10] = 16;  // Tank/Cannon, 6.0 each
  }
  testing::set_general_stores(bases_[0], 2);
  testing::set_general_stores(bases_[2], 2, 1);
  const std::string over = ": stores over capacity (102.0/100): no purchases or transfers into it";
  const struct {
    const char* what;
    std::vector<ImportChange> changes;
    std::vector<std::string> lines;
  } cases[] = {
      {"both taken over", {{1, 10, 16, 17}, {3, 10, 16, 17}}, {"base 1 Alpha" + over, "base 3 Rhein, \"Main\"" + over}},
      {"up to full", {{1, 32, 0, 20}}, {}},  // Laser Rifle, 0.2 each
      {"down", {{1, 10, 16, 0}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(over_capacity_lines(bases_, c.changes), c.lines) << c.what;

  // Over already: not told again.
  bases_[0].counts[10] = 20;
  EXPECT_EQ(over_capacity_lines(bases_, std::vector<ImportChange>{{1, 10, 20, 30}}), std::vector<std::string>{});
}

}  // namespace
}  // namespace kistwart
