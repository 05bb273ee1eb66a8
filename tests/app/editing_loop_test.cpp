#include "app/editing_loop.h"

#include <gtest/gtest.h>

#include "support/game.h"
#include "support/rig.h"
#include "support/stores_cells.h"

namespace kistwart {
namespace {

using layout::ButtonAction;
using testing::button_cell;
using testing::line_cell;
using testing::lower_arrow;
using testing::raise_arrow;
using testing::sample_base;

constexpr char kEscape[] = "\x1b";

class EditingLoopTest : public ::testing::Test {
 protected:
  // Bases 1 to 3 named, 4 to 8 empty, as in the sample game.
  EditingLoopTest() : EditingLoopTest({sample_base("Alpha"), sample_base("Beta"), sample_base("Gamma"),
                                       BASISTYPE{}, BASISTYPE{}, BASISTYPE{}, BASISTYPE{}, BASISTYPE{}}) {}
  explicit EditingLoopTest(std::vector<BASISTYPE> bases) : bases_(std::move(bases)) {
    path_ = testing::write_game(dir_, 1, bases_);
    DataStream stream(program_data());
    load_item_catalogue(stream, s().DINGE);
    rig_.platform.set_screen_size();
    rig_.console().color(7, 1);
    rig_.console().cls();
    s().file = BaseFile::open(1, dir_.path());
    s().file->read(1, s().BASIS);
    s().platform.mouse.MOUSEINIT();
    s().platform.mouse.MOUSEBORDER(3, 1, 50, 80);
  }
  ProgramState& s() { return rig_.state; }
  void point(int row, int column, std::int16_t left = 0, std::int16_t right = 0) {
    s().pointer = PointerState{static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), left, right};
  }
  void point(layout::Cell cell) { point(cell.row, cell.column); }
  // The count field of an item as drawn.
  std::string count_text(int item) const {
    const layout::Cell c = testing::count_cell(item);
    return rig_.text(c.row, c.column, c.column + layout::kCountWidth - 1);
  }
  std::vector<std::uint8_t> file() const { return testing::read_file(path_); }

  testing::TempDir dir_;
  std::vector<BASISTYPE> bases_;
  std::string path_;
  testing::Rig rig_;
};

TEST_F(EditingLoopTest, TheFirstPassMarksItemZeroAndPrintsTheHeader) {
  ASSERT_TRUE(drawing_pass(s()));
  EXPECT_EQ(s().WA, 0);
  EXPECT_EQ(rig_.text(1, 1, 46), "  Base Name:Alpha" + std::string(11, ' ') + std::string(14, ' ') + " 1  ");
  EXPECT_EQ(rig_.console().cell(line_cell(0).row, line_cell(0).column).bg, 4);
}

TEST_F(EditingLoopTest, TheItemUnderThePointer) {
  const struct {
    layout::Cell at;
    int START;
    float WA;
  } cases[] = {{raise_arrow(12), 0, 12},
               {line_cell(56), 0, 56},
               {line_cell(12, 0, layout::kLineWidth), 0, 12},
               {line_cell(8, 8), 8, 8},
               {line_cell(95, 8, layout::kLineWidth), 8, 95},
               {{layout::kLastListRow + 1, 10}, 0, layout::kListRows},  // below the list: marks nothing
               {{1, 1}, 0, 0},
               {{0, 0}, 0, 0}};  // the first pass
  for (const auto& c : cases) {
    point(c.at);
    s().START = c.START;
    drawing_pass(s());
    EXPECT_EQ(s().WA, c.WA) << c.at.row << "," << c.at.column;
  }
}

// What a pass does with the pointer on row 48, column x, from base 2 with the list at START 3.
enum class Action { kNone, kPageUp, kPageDown, kSave, kQuit, kPrev, kNext };

TEST_F(EditingLoopTest, TheHitColumnsOfTheButtonRow) {
  auto expected = [](int x) {
    switch (layout::button_at(layout::kButtonRow, x).value_or(static_cast<ButtonAction>(-1))) {
      case ButtonAction::kPageUp: return Action::kPageUp;
      case ButtonAction::kPageDown: return Action::kPageDown;
      case ButtonAction::kSave: return Action::kSave;
      case ButtonAction::kQuit: return Action::kQuit;
      case ButtonAction::kPrevBase: return Action::kPrev;
      case ButtonAction::kNextBase: return Action::kNext;
    }
    return Action::kNone;
  };
  for (int x = 1; x <= TextConsole::kColumns; ++x) {
    testing::write_file(path_, testing::file_bytes(bases_));
    s().I = 2;
    s().file->read(2, s().BASIS);
    s().BASIS.VARI[0] = 77;  // not saved yet
    s().START = 3;
    point(layout::kButtonRow, x);
    const auto before = file();
    const bool going_on = drawing_pass(s());
    Action seen = !going_on                      ? Action::kQuit
                  : s().START == 0               ? Action::kPageUp
                  : s().START == 8               ? Action::kPageDown
                  : file() != before             ? Action::kSave
                  : s().I == 1                   ? Action::kPrev
                  : s().I == 3                   ? Action::kNext
                                                 : Action::kNone;
    EXPECT_EQ(static_cast<int>(seen), static_cast<int>(expected(x)))
        << "column " << x << " (0 none, 1 up, 2 down, 3 save, 4 quit, 5 prev, 6 next)";
  }
}

TEST_F(EditingLoopTest, SaveWritesExactlyTheRecordAtItsOffset) {
  s().I = 3;
  s().file->read(3, s().BASIS);
  s().BASIS.VARI[95] = 201;
  s().BASIS.VARI[0] = 0;
  auto expected = file();
  point(button_cell(ButtonAction::kSave));
  drawing_pass(s());
  auto record = s().BASIS.to_bytes();
  std::copy(record.begin(), record.end(), expected.begin() + 2 * 292);
  EXPECT_EQ(file(), expected);
  EXPECT_EQ(file()[2 * 292 + 96 + 2 * 95], 201);
}

TEST_F(EditingLoopTest, PrevAndNextReloadFromTheFileDroppingChanges) {
  s().BASIS.VARI[1] = 99;
  point(button_cell(ButtonAction::kPrevBase));  // Prev at base 1: base 1 again
  drawing_pass(s());
  EXPECT_EQ(s().I, 1);
  EXPECT_EQ(s().BASIS.VARI[1], 1);

  point(button_cell(ButtonAction::kNextBase));
  drawing_pass(s());
  EXPECT_EQ(s().I, 2);
  s().BASIS.VARI[1] = 99;
  point(button_cell(ButtonAction::kPrevBase));
  drawing_pass(s());
  EXPECT_EQ(s().I, 1);
  point(button_cell(ButtonAction::kNextBase));
  drawing_pass(s());
  EXPECT_EQ(s().BASIS.VARI[1], 1);
}

TEST_F(EditingLoopTest, NextBaseStaysInFrontOfAnEmptySlot) {
  point(button_cell(ButtonAction::kNextBase));
  for (int pass = 0; pass < 4; ++pass) drawing_pass(s());  // held: one step a pass
  EXPECT_EQ(s().I, 3);
  EXPECT_EQ(rig_.text(1, 3, 17), "Base Name:Gamma");
}

// All eight records are filled, so no empty slot stops the stepping and the limit of eight has to.
class FullFileTest : public EditingLoopTest {
 protected:
  FullFileTest()
      : EditingLoopTest({sample_base("1"), sample_base("2"), sample_base("3"), sample_base("4"),
                         sample_base("5"), sample_base("6"), sample_base("7"), sample_base("8")}) {}
};

TEST_F(FullFileTest, NextBaseStopsAtEight) {
  point(button_cell(ButtonAction::kNextBase));
  for (int pass = 0; pass < 9; ++pass) drawing_pass(s());
  EXPECT_EQ(s().I, 8);
  EXPECT_EQ(rig_.text(1, 43, 45), " 8 ");
}

TEST_F(EditingLoopTest, AClickChangesACountByOneAndAHeldButtonOncePerPass) {
  rig_.script.then_click(15, 38).then_idle(1).then_press(15, 36).then_idle(2).then_release(15, 36)
      .then_key(kEscape);
  editing_loop(s());
  // One up, then down once in each of the three waits the button was held.
  EXPECT_EQ(bases_[0].VARI[12], 12);
  EXPECT_FALSE(s().file.has_value());
  EXPECT_EQ(rig_.text(15, 31, 35), " 10  ");
  EXPECT_EQ(file(), testing::file_bytes(bases_));  // nothing saved
}

TEST_F(EditingLoopTest, EscapeWaitsWhileAButtonIsHeld) {
  rig_.script.then([](Devices& d) {
    d.mouse.report({MouseReport::Kind::kPress, MouseReport::Button::kLeft, 15, 38});
    d.keys.push("\x1b");
  });
  rig_.script.then_idle(3).then_release(15, 38);
  editing_loop(s());
  EXPECT_EQ(rig_.text(15, 31, 35), " 16  ");  // 12, raised in each of the four waits it was held
  EXPECT_EQ(rig_.script.steps_left(), 0u);
}

TEST_F(EditingLoopTest, KeysAndTheRightButtonActOnTheButtonUnderThePointer) {
  rig_.script.then_move(48, 45).then_key("n").then_move(48, 20).then_key("\r").then_move(48, 30)
      .then_press(48, 30, MouseReport::Button::kRight).then_release(48, 30, MouseReport::Button::kRight)
      .then_move(20, 20).then_key(std::string("\0H", 2)).then_key(kEscape);
  editing_loop(s());
  EXPECT_EQ(s().I, 1);      // Next by a key, then Prev by the right button
  EXPECT_EQ(s().START, 8);  // Page Down by Enter
}

TEST_F(EditingLoopTest, QuitLeavesAtOnceAndClosesTheFile) {
  rig_.script.then_click(48, 79);
  editing_loop(s());
  EXPECT_FALSE(s().file.has_value());
  EXPECT_EQ(rig_.console().row(), 1);  // where the pass had put it
  EXPECT_EQ(rig_.console().column(), 1);
}

TEST(GettasteTest, IgnoresKeysWithoutACharacterAndPausesEachTime) {
  testing::Rig rig;
  rig.platform.mouse.MOUSEINIT();
  rig.script.then_key(std::string("\0;", 2)).then_idle(1).then_key("a");
  EXPECT_EQ(GETTASTE(rig.platform, rig.state.pointer), "a");
  EXPECT_EQ(rig.script.waits(), 3);
  EXPECT_EQ(rig.script.waited(), std::chrono::milliseconds(300));
  EXPECT_TRUE(rig.devices.mouse.pointer_shown());
}

TEST(GettasteTest, ReturnsAtOnceWhileAButtonIsDown) {
  testing::Rig rig;
  rig.platform.mouse.MOUSEINIT();
  rig.script.then_press(20, 30).then_idle(1);
  EXPECT_EQ(GETTASTE(rig.platform, rig.state.pointer), "");
  EXPECT_EQ(rig.state.pointer.Y, 20);
  EXPECT_EQ(rig.state.pointer.L, -1);
  EXPECT_EQ(GETTASTE(rig.platform, rig.state.pointer), "");
  EXPECT_EQ(rig.script.waits(), 2);
}

class EmptyFirstBaseTest : public EditingLoopTest {
 protected:
  EmptyFirstBaseTest() : EditingLoopTest({BASISTYPE{}, sample_base("Beta")}) {}
};

TEST_F(EmptyFirstBaseTest, NothingIsDrawnAndOnlyEscapeLeaves) {
  rig_.script.then_click(48, 45).then_click(48, 70).then_key("q").then_click(15, 38).then_key(kEscape);
  editing_loop(s());
  EXPECT_EQ(s().I, 1);
  // Only the status line says why.
  for (int row = 1; row < layout::kStatusRow; ++row) {
    for (int column = 1; column <= TextConsole::kColumns; ++column) {
      ASSERT_EQ(rig_.console().cell(row, column), (Cell{' ', 7, 1})) << row << "," << column;
    }
  }
  EXPECT_NE(rig_.row(layout::kStatusRow).find("empty slot: Escape leaves"), std::string::npos)
      << rig_.row(layout::kStatusRow);
}

}  // namespace
}  // namespace kistwart
