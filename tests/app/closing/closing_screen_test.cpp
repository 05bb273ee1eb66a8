#include "app/closing/closing_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/display/cp437.h"
#include "screen/colours.h"
#include "support/rig.h"
#include "support/stores_cells.h"

namespace kistwart {
namespace {

// A stream of closing values as the program stores them: (c XOR k) + k, then "FF".
class Stored {
 public:
  explicit Stored(std::string_view text, bool end_marker = true) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      int k = static_cast<int>(i % kClosingPeriod);
      int c = static_cast<unsigned char>(text[i]);
      add((c ^ k) + k);
    }
    if (end_marker) values_.emplace_back("FF");
    for (const auto& v : values_) views_.emplace_back(v);
  }
  explicit Stored(std::vector<std::string> values) : values_(std::move(values)) {
    for (const auto& v : values_) views_.emplace_back(v);
  }
  DataStream stream() const { return DataStream(views_); }

 private:
  void add(int value) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", value);
    values_.emplace_back(hex);
  }
  std::vector<std::string> values_;
  std::vector<std::string_view> views_;
};

class ClosingScreenTest : public ::testing::Test {
 protected:
  ClosingScreenTest() {
    rig.platform.set_screen_size();
    rig.console().color(7, 1);
    rig.console().cls();
    // The stores screen as it was left: a mark in every cell.
    for (int row = 1; row <= 50; ++row) {
      rig.console().locate(row, 1);
      rig.console().print(std::string(row == 50 ? 79 : 80, '.'));
    }
    rig.platform.mouse.init();
  }
  // Runs the text through to the wait, and then the dismissal.
  void show(const Stored& stored) {
    DataStream stream = stored.stream();
    closing_screen(rig.platform, rig.state.pointer, stream);
  }
  testing::Rig rig;
};

TEST_F(ClosingScreenTest, LinesArePrintedFromRow15AtColumn3OverTheScreen) {
  Stored stored("\nFirst line\r\n   Indented\r\n\r\nx\r\nLast");
  rig.script.then([&](Devices& d) {  // the long pause
    EXPECT_EQ(rig.text(15, 1, 14), "..First line..");
    EXPECT_EQ(rig.text(16, 1, 12), "..Indented..");  // leading blanks removed
    EXPECT_EQ(rig.text(17, 1, 4), "..x.");            // an empty line took no row
    EXPECT_EQ(rig.text(18, 1, 7), "..Last.");
    EXPECT_EQ(rig.text(19, 1, 5), ".....");
    EXPECT_EQ(d.console.cell(15, 3), (Cell{'F', 10, 1}));
    EXPECT_EQ(d.console.cell(15, 1), (Cell{'.', 7, 1}));
  });
  rig.script.then_key(Key::escape());
  show(stored);
  EXPECT_EQ(rig.script.waited(), std::chrono::microseconds(1416666 + 100000));
  for (const Cell& cell : rig.console().cells()) ASSERT_EQ(cell, (Cell{' ', 10, 1}));
}

TEST_F(ClosingScreenTest, ACrOrLfAloneStaysInItsLineAndActsThere) {
  rig.script.then([&](Devices&) {
    EXPECT_EQ(rig.text(15, 1, 5), "..ab.");
    EXPECT_EQ(rig.text(16, 1, 5), "cdef.");  // the CR's line end, then line 2 at row 16
    EXPECT_EQ(rig.text(17, 1, 5), "ghz..");  // the LF's line end; the last line at row 17, column 3
  });
  rig.script.then_key(Key::escape());
  show(Stored("\nab\rcd\r\nef\ngh\r\nz"));
}

TEST_F(ClosingScreenTest, AnEmptyLineFirstPrintsItsLineEndWhereTheCursorStands) {
  rig.console().locate(49, 1);  // where Escape leaves the stores screen
  rig.script.then([&](Devices&) {
    EXPECT_EQ(rig.text(48, 1, 3), "...");  // the screen scrolled up by one
    EXPECT_EQ(rig.text(49, 1, 3), "   ");
    EXPECT_EQ(rig.text(15, 1, 7), "..Line.");
  });
  rig.script.then_key(Key::escape());
  show(Stored("\n\r\nLine"));
}

TEST_F(ClosingScreenTest, OnlyEscapeOrTheLeftButtonEndTheWait) {
  Stored stored("\nBye");
  rig.script.then_idle(1)
      .then_key(Key::character('q'))
      .then_click(30, 30, MouseReport::Button::kRight)
      .then_key(Key::code(PcKey::kF1))
      .then_idle(1)
      .then_click(30, 30);
  show(stored);
  EXPECT_EQ(rig.script.steps_left(), 0u);
  EXPECT_TRUE(rig.state.pointer.buttons.left);
}

TEST_F(ClosingScreenTest, AClickEndsItWithItsButtonUpSoThatNoReleaseGoesToTheShell) {
  using std::chrono::milliseconds;
  const struct {
    milliseconds release;  // after the press
    milliseconds ends;     // after the press
  } cases[] = {{milliseconds(120), milliseconds(120)}, {milliseconds(2000), milliseconds(300)}};
  for (const auto& c : cases) {
    testing::Rig fresh;
    fresh.platform.set_screen_size();
    fresh.platform.mouse.init();
    const milliseconds pressed(2000);  // after the pause
    fresh.script.at(pressed, ScriptedBackend::press(30, 30)).at(pressed + c.release, ScriptedBackend::release(30, 30));
    const Stored stored("\nBye");
    DataStream stream = stored.stream();
    closing_screen(fresh.platform, fresh.state.pointer, stream);
    EXPECT_EQ(fresh.script.now(), ScriptedBackend::Clock::time_point{} + pressed + c.ends) << c.release.count();
    EXPECT_EQ(fresh.script.steps_left(), c.release == c.ends ? 0u : 1u) << c.release.count();
  }
}

TEST_F(ClosingScreenTest, ItsPauseRunsItsLengthWhateverArrives) {
  using std::chrono::milliseconds;
  int waits_at_1s = 0;
  rig.script.at(milliseconds(100), ScriptedBackend::key(Key::character('x')))
      .at(milliseconds(200), ScriptedBackend::press(30, 30, MouseReport::Button::kRight))
      .at(milliseconds(250), ScriptedBackend::release(30, 30, MouseReport::Button::kRight))
      .at(milliseconds(1000), [&](Devices&) { waits_at_1s = rig.script.waits(); })
      .at(milliseconds(3000), ScriptedBackend::key(Key::escape()));
  show(Stored("\nBye"));
  EXPECT_EQ(waits_at_1s, 1) << "the pause ended early";
  EXPECT_EQ(rig.script.steps_left(), 0u);
}

TEST_F(ClosingScreenTest, WhatIsPressedBeforeItsPauseEndsDoesNotEndIt) {
  using std::chrono::milliseconds;
  const layout::Cell quit = testing::button_cell(layout::ButtonAction::kQuit);
  // QUIT/EXIT still held from the stores screen, clicked again and Escape pressed meanwhile.
  rig.devices.mouse.report({MouseReport::Kind::kPress, MouseReport::Button::kLeft, quit.row, quit.column});
  rig.script.at(milliseconds(600), ScriptedBackend::release(quit.row, quit.column))
      .at(milliseconds(700), ScriptedBackend::press(quit.row, quit.column))
      .at(milliseconds(800), ScriptedBackend::key(Key::escape()))
      .at(milliseconds(3000), ScriptedBackend::key(Key::escape()));
  show(Stored("\nBye"));
  EXPECT_EQ(rig.script.steps_left(), 0u) << "ended before the Escape after the pause";
  EXPECT_EQ(rig.script.now(), ScriptedBackend::Clock::time_point{} + milliseconds(3000));
}

TEST_F(ClosingScreenTest, TheStatusLineSaysHowToLeaveOnceItTakesInput) {
  std::vector<std::string> shown;
  auto look = [&](Devices& d) {
    shown.push_back(d.console.row_text(layout::kStatusRow));
    EXPECT_EQ(d.console.cell(layout::kStatusRow, 2).bg, colours::kStatus.background);
  };
  rig.script.then(look).then(look).then_key(Key::escape());  // the pause, then the wait
  show(Stored("\nBye"));
  std::string ends = " Escape or a left click ends";
  ends.resize(TextConsole::kColumns, ' ');
  EXPECT_EQ(shown, (std::vector<std::string>{std::string(TextConsole::kColumns, ' '), ends}));
}

TEST_F(ClosingScreenTest, FaultsInTheStoredValues) {
  std::string thirty_seven_lines = "\n";
  for (int i = 0; i < 37; ++i) thirty_seven_lines += "line\r\n";
  thirty_seven_lines += "end";
  const struct {
    const char* what;
    Stored stored;
    ErrorCode code;
  } cases[] = {
      {"no end marker", Stored("\nabc", false), ErrorCode::kOutOfData},
      {"a code below 0", Stored(std::vector<std::string>{"41", "00", "FF"}), ErrorCode::kIllegalFunctionCall},
      {"the end marker first", Stored(std::vector<std::string>{"FF"}), ErrorCode::kIllegalFunctionCall},
      {"a 37th line", Stored(thirty_seven_lines), ErrorCode::kIllegalFunctionCall},
  };
  for (const auto& c : cases) {
    DataStream stream = c.stored.stream();
    try {
      closing_screen(rig.platform, rig.state.pointer, stream);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), c.code) << c.what;
    }
  }
}

TEST_F(ClosingScreenTest, TheProgramsOwnTextShowsInPlace) {
  std::ifstream in(std::string(KISTWART_SOURCE_DIR) + "/src/app/closing/closing_text.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());

  DataStream stream(program_data());
  ItemNames names;
  load_item_catalogue(stream, names);
  rig.script.then([&](Devices& d) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int row = 15 + static_cast<int>(i);
      const int width = static_cast<int>(utf8_to_cp437(lines[i]).size());
      EXPECT_EQ(rig.text(row, 3, 2 + width), lines[i]) << "row " << row;
      EXPECT_EQ(d.console.cell(row, 3).fg, 10);
      EXPECT_EQ(rig.text(row, 1, 2), "..");
    }
    EXPECT_EQ(rig.text(14, 1, 80), std::string(80, '.'));
  });
  rig.script.then_key(Key::escape());
  closing_screen(rig.platform, rig.state.pointer, stream);
}

}  // namespace
}  // namespace kistwart
