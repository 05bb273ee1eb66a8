// The overview's geometry and drawing: a row an item, a column a base, the total; dimmed rows,
// the mark, the shown base's changes, and the pages.

#include "screen/overview.h"

#include <gtest/gtest.h>

#include "platform/display/cp437.h"
#include "savegame/data_stream.h"
#include "screen/colours.h"
#include "screen/stores_view.h"

namespace kistwart {
namespace {

using namespace overview_layout;

TEST(OverviewLayout, EveryCountOfUpToEightBasesAndTheTotalFitTheRow) {
  const struct {
    int bases;
    int width;  // of a base's column
  } cases[] = {{1, 17}, {2, 17}, {3, 16}, {4, 12}, {5, 9}, {6, 8}, {7, 6}, {8, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(base_width(c.bases), c.width) << c.bases;
    EXPECT_LE(total_column(c.bases) + kTotalWidth - 1, TextConsole::kColumns) << c.bases;
    for (int place = 0; place < c.bases; ++place) {
      for (int row : {kFirstRow, kLastRow}) {
        const int item = kPageStarts[1] + row - kFirstRow;
        // Every column of a count's cell is that count, and the cell starts where count_cell says.
        for (int column = base_column(place, c.bases); column < base_column(place + 1, c.bases); ++column) {
          EXPECT_EQ(count_at(row, column, kPageStarts[1], c.bases), (Place{item, place})) << c.bases << " " << column;
        }
        EXPECT_EQ(count_cell({item, place}, kPageStarts[1], c.bases),
                  (layout::Cell{row, base_column(place, c.bases)}));
      }
    }
    // Neither the names, the total, nor the rows around the table are counts.
    const layout::Cell off_counts[] = {{kFirstRow, kFirstBaseColumn - 1},
                                       {kFirstRow, total_column(c.bases)},
                                       {kHeaderRow, kFirstBaseColumn},
                                       {kLastRow + 1, kFirstBaseColumn}};
    for (const layout::Cell off : off_counts) {
      EXPECT_EQ(count_at(off.row, off.column, 0, c.bases), std::nullopt) << c.bases << ": " << off.row << "," << off.column;
    }
  }
}

TEST(OverviewLayout, ThePagesShowEveryItemAndTheLastEndsWithTheLastItem) {
  EXPECT_EQ(kRows, 44);
  EXPECT_EQ(kPageStarts.front(), 0);
  EXPECT_EQ(kPageStarts.back() + kRows, kItemCount);
  for (int item = 0; item < kItemCount; ++item) {
    const int page = page_showing(item);
    EXPECT_TRUE(shows(page, item)) << item;
  }
  const struct {
    int item;
    int page;  // the first that shows it
  } cases[] = {{0, 0}, {43, 0}, {44, 44}, {87, 44}, {88, 52}, {95, 52}};
  for (const auto& c : cases) EXPECT_EQ(page_showing(c.item), c.page) << c.item;
}

class OverviewTest : public ::testing::Test {
 protected:
  OverviewTest() {
    DataStream stream(item_entries());
    load_item_catalogue(stream, names);
    console.set_screen_size();
    // Cells the overview does not write keep this mark.
    console.color(5, 5);
    console.cls();
  }

  // Three bases as the sample game's: the first holds item i i times (0 none), the others
  // hold item 1 and 2; the first's item 2 is an unsaved change.
  static std::vector<OverviewColumn> three_bases() {
    std::vector<OverviewColumn> columns = {{1, "Rhein-Main"}, {2, "Nordkap"}, {5, "Pazifik-Atoll"}};
    for (int i = 0; i < kItemCount; ++i) columns[0].counts[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    columns[1].counts[1] = 300;  // drawn and added as the stores list would draw it: 255
    columns[2].counts[2] = -4;   // and 0
    columns[0].changed[2] = true;
    columns[0].in_file = columns[0].counts;
    columns[0].in_file[2] = 1;
    return columns;
  }

  void draw(const std::vector<OverviewColumn>& columns, int first_item, Place mark) {
    draw_overview(console, {columns, names, first_item, mark, "the keys"});
  }
  std::string text(int row, int first = 1, int last = TextConsole::kColumns) const {
    return console.row_text(row, first, last);
  }
  colours::Colours colours_at(int row, int column) const {
    const Cell& cell = console.cell(row, column);
    return {cell.fg, cell.bg};
  }

  ItemNames names;
  TextConsole console;
};

TEST_F(OverviewTest, ARowAnItemAColumnABaseAndTheTotal) {
  draw(three_bases(), 0, {5, 1});
  const std::string blank(TextConsole::kColumns, ' ');
  // A name, each base's count right-aligned in its 16 columns, the total in 7.
  auto row = [](std::string name, std::string counts) {
    name = " " + name;
    name.resize(kFirstBaseColumn - 1, ' ');
    std::string line = name + counts;
    line.resize(TextConsole::kColumns, ' ');
    return line;
  };
  // The marked column's base, whole, and the page.
  EXPECT_EQ(text(kTitleRow), " Every base at a glance" + std::string(28, ' ') + "base 2 Nordkap   page 1 of 3 ");
  EXPECT_EQ(text(kHeaderRow), row("Item", "     Rhein-Main         Nordkap   Pazifik-Atoll  Total "));
  EXPECT_EQ(text(kFirstRow), row("Stingray Raketenwerfer", "              0               0               0      0 "));
  EXPECT_EQ(text(kFirstRow + 1), row("Avalanche Raketenwerfer", "              1             255               0    256 "));
  EXPECT_EQ(text(kFirstRow + 2), row("Geschuetz", "              2*              0               0      2 "));
  EXPECT_EQ(text(kKeysRow), "the keys" + std::string(TextConsole::kColumns - 8, ' '));
  EXPECT_EQ(text(kKeysRow + 1), blank);
  EXPECT_EQ(text(layout::kStatusRow), std::string(TextConsole::kColumns, ' ')) << "the status line is not the overview's";
  EXPECT_EQ(colours_at(layout::kStatusRow, 1), (colours::Colours{5, 5}));
  // A name longer than its column is cut.
  draw(three_bases(), kPageStarts[1], {kPageStarts[1], 0});
  EXPECT_EQ(text(kFirstRow + 52 - kPageStarts[1], kNameColumn, kFirstBaseColumn - 1), "Plasmagewehr -Ladestreif");
}

TEST_F(OverviewTest, RowsNoBaseHoldsAreDimmedTheMarkAndTheChangesStandOut) {
  draw(three_bases(), 0, {5, 1});
  const int width = base_width(3);
  const auto cell_colours = [&](int item, int place) {
    return colours_at(kFirstRow + item, base_column(place, 3) + width - 2);
  };
  EXPECT_EQ(cell_colours(0, 0), colours::kDim) << "item 0: no base holds it";
  EXPECT_EQ(colours_at(kFirstRow, kNameColumn), colours::kDim);
  EXPECT_EQ(colours_at(kFirstRow, total_column(3) + kTotalWidth - 2), colours::kDim);
  EXPECT_EQ(cell_colours(1, 1), colours::kList);
  EXPECT_EQ(cell_colours(1, 2), colours::kList) << "a base that holds none of an item others hold";
  EXPECT_EQ(cell_colours(2, 0), colours::kEdit) << "the shown base's unsaved change";
  EXPECT_EQ(colours_at(kFirstRow + 2, base_column(0, 3) + width - 1), colours::kEdit) << "its '*' too";
  for (int column = base_column(1, 3); column < base_column(2, 3); ++column) {
    EXPECT_EQ(colours_at(kFirstRow + 5, column), colours::kMark) << column;
  }
  EXPECT_EQ(cell_colours(5, 0), colours::kList);
  // The mark over a change: the mark's colours, the '*' still there.
  draw(three_bases(), 0, {2, 0});
  EXPECT_EQ(cell_colours(2, 0), colours::kMark);
  EXPECT_EQ(text(kFirstRow + 2, base_column(0, 3), base_column(1, 3) - 1), "              2*");
  EXPECT_TRUE(text(kTitleRow).ends_with(" base 1 Rhein-Main, in the file 1   page 1 of 3 ")) << "the file's count beside";
}

TEST_F(OverviewTest, EachPageShowsItsItemsAndSaysWhichItIs) {
  const auto columns = three_bases();
  const struct {
    int first_item;
    std::string_view page;
  } cases[] = {{kPageStarts[0], "page 1 of 3 "}, {kPageStarts[1], "page 2 of 3 "}, {kPageStarts[2], "page 3 of 3 "}};
  for (const auto& c : cases) {
    draw(columns, c.first_item, {c.first_item, 0});
    EXPECT_TRUE(text(kTitleRow).ends_with(c.page)) << text(kTitleRow);
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      const int item = c.first_item + row - kFirstRow;
      const std::string name = plain_item_name(names, item).substr(0, kNameWidth);
      EXPECT_EQ(text(row, kNameColumn, kNameColumn + static_cast<int>(name.size()) - 1), cp437_to_utf8(name)) << row;
      EXPECT_EQ(text(row, base_column(0, 3), base_column(1, 3) - 1).find_first_not_of(' '),
                static_cast<std::size_t>(base_width(3) - 1 - std::to_string(item).size()))
          << row << ": item " << item << "'s count";
    }
  }
}

TEST_F(OverviewTest, EightBasesNamesCutToTheirColumns) {
  std::vector<OverviewColumn> columns;
  for (int base = 1; base <= 8; ++base) columns.push_back({base, "Basis Nummer " + std::to_string(base)});
  columns[7].name = std::string("S\x01\x0D", 3);  // control codes of the file print as '?'
  draw(columns, 0, {0, 0});
  std::string header = " Item";
  header.resize(kFirstBaseColumn - 1, ' ');
  for (int base = 1; base <= 7; ++base) header += "Basis ";
  header += "  S?? ";
  header += " Total ";
  EXPECT_EQ(text(kHeaderRow), header);
  EXPECT_TRUE(text(kTitleRow).ends_with(" base 1 Basis Nummer 1   page 1 of 3 ")) << text(kTitleRow);
  EXPECT_EQ(text(kFirstRow + 1, total_column(8) - 6, TextConsole::kColumns), "    0      0 ");
}

TEST_F(OverviewTest, UnderTheTableEachBasesStoresSpaceAsItsColumnHoldsIt) {
  auto base = [](int number, std::vector<std::pair<int, std::int16_t>> counts, int capacity) {
    OverviewColumn column{number, "Basis " + std::to_string(number)};
    for (const auto& [item, count] : counts) column.counts[static_cast<std::size_t>(item)] = count;
    column.capacity = capacity;
    return column;
  };
  // Tank/Cannon 6.0, Laser Pistol 0.1, Laser Rifle 0.2: 37.4 of 100, 104.3 of 100, 1.2 of 50, none.
  const OverviewColumn under = base(1, {{10, 6}, {32, 7}}, 1000);
  const OverviewColumn over = base(2, {{10, 17}, {31, 23}}, 1000);
  const OverviewColumn little = base(3, {{31, 12}}, 500);
  const OverviewColumn none = base(4, {{31, -3}}, 0);
  struct Cell {
    std::string text;  // as wide as a base's column, its blank included
    bool warns = false;
  };
  const struct {
    std::vector<OverviewColumn> columns;
    std::vector<Cell> cells;
  } cases[] = {
      {{under, over, none}, {{"       37.4/100 "}, {"      104.3/100 ", true}, {"          0.0/0 "}}},
      // Where the figure does not fit, whole units rounded up, then the space used alone.
      {{under, over, little, none, under},
       {{"37.4/100 "}, {" 105/100 ", true}, {"  1.2/50 "}, {"   0.0/0 "}, {"37.4/100 "}}},
      {{under, over, little, none, under, over, little, none},
       {{"   38 "}, {"  105 ", true}, {" 2/50 "}, {"0.0/0 "}, {"   38 "}, {"  105 ", true}, {" 2/50 "}, {"0.0/0 "}}},
  };
  for (const auto& c : cases) {
    const int bases = static_cast<int>(c.columns.size());
    draw(c.columns, 0, {0, 0});
    std::string row = " Stores used/capacity";
    row.resize(kFirstBaseColumn - 1, ' ');
    for (const Cell& cell : c.cells) row += cell.text;
    row.resize(TextConsole::kColumns, ' ');
    EXPECT_EQ(text(kStoresRow), row) << bases << " bases";
    for (int place = 0; place < bases; ++place) {
      const bool warns = c.cells[static_cast<std::size_t>(place)].warns;
      for (int column = base_column(place, bases); column < base_column(place + 1, bases); ++column) {
        EXPECT_EQ(colours_at(kStoresRow, column), warns ? colours::kWarning : colours::kList)
            << bases << " bases, column " << column;
      }
    }
    EXPECT_EQ(colours_at(kStoresRow, kNameColumn), colours::kList);
  }
}

}  // namespace
}  // namespace kistwart
