#include "app/editor/item_names_shown.h"
#include "app/invocation/catalogues_loaded.h"

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"
#include "app/entry.h"
#include "app/start_up.h"
#include "support/editor.h"
#include "support/game.h"
#include "support/rig.h"
#include "support/stores_cells.h"

namespace kistwart {
namespace {

class NamesChoiceTest : public ::testing::Test {
 protected:
  NamesChoiceTest() {
    testing::write_game(dir_, 3, {testing::sample_base("Alpha")});
    options_.directory = dir_.path();
  }

  testing::TempDir dir_;
  Options options_;
  testing::Rig rig_;
};

TEST_F(NamesChoiceTest, TheStoresListShowsTheChosenNames) {
  options_.names = Catalogue::kEnglish;
  std::string shown;
  const layout::Cell name = testing::line_cell(33);
  rig_.script.then([&](Devices& devices) {
    shown = devices.console.row_text(name.row, name.column, name.column + 26);
    devices.keys.push(Key::escape());
  });
  rig_.script.then_idle(1).then_key(Key::escape());  // the closing screen's pause, then its end
  EXPECT_EQ(run(rig_.platform, options_, "3"), 0);
  EXPECT_EQ(shown, "Heavy Laser________________");
}

TEST_F(NamesChoiceTest, BothCataloguesAreLoadedAndEitherCanBeShown) {
  rig_.state.options = options_;
  rig_.state.options.names = Catalogue::kEnglish;
  rig_.state.game_directory = dir_.path();
  ASSERT_EQ(start_up(rig_.state, "3"), StartUp::kEditing);
  ProgramState& s = rig_.state;
  EXPECT_EQ(s.shown_catalogue, Catalogue::kEnglish);
  EXPECT_EQ(s.item_names[33], "Heavy Laser________________");
  EXPECT_EQ(s.stream.position(), 97u);  // the German catalogue was read all the same
  show_catalogue(s, Catalogue::kGerman);
  EXPECT_EQ(s.item_names[33], "Schwerer Laser_____________");
  EXPECT_EQ(s.shown_catalogue, Catalogue::kGerman);
}

TEST_F(NamesChoiceTest, ANamesFileIsReadFromTheGameDirectory) {
  std::string names;
  for (int i = 0; i < kItemCount; ++i) names += "Ding " + std::to_string(i) + "\r\n";
  testing::write_file(dir_ / "names.txt", std::vector<std::uint8_t>(names.begin(), names.end()));
  options_.names = Catalogue::kNamesFile;
  options_.names_file = "names.txt";
  DataStream stream(item_entries());
  const Catalogues catalogues = load_catalogues(options_, stream);
  EXPECT_EQ(catalogues[Catalogue::kNamesFile][95], "Ding 95____________________");
  EXPECT_EQ(catalogues.german[95], "SWT -Fusionsbombe__________");
}

TEST_F(NamesChoiceTest, AWrongNamesFileEndsBeforeTheScreenWithExitCodeTwo) {
  testing::write_file(dir_ / "names.txt", {'x', '\n'});
  options_.names = Catalogue::kNamesFile;
  for (const std::string file : {"names.txt", "missing.txt"}) {
    testing::Rig rig;
    options_.names_file = file;
    EXPECT_EQ(run(rig.platform, options_, "3"), 2) << file;
    EXPECT_FALSE(rig.console().full_screen());
    EXPECT_EQ(rig.script.line_output(), "");
    EXPECT_EQ(rig.script.waits(), 0);
    const std::string starts = file == "names.txt" ? "kistwart: " + (dir_ / file) + ": line 2: missing: "
                                                   : "kistwart: cannot read " + (dir_ / file) + ": ";
    EXPECT_TRUE(rig.script.error_output().starts_with(starts)) << rig.script.error_output();
    // A names file that is not there may have been meant as a built-in choice.
    const std::string_view choices = " (--names takes de or en for the built-in names, or a names file)\n";
    EXPECT_EQ(rig.script.error_output().ends_with(choices), file == "missing.txt") << rig.script.error_output();
  }
}

// The editor with the German and English catalogues, and a names file's where `names_file` says.
void load_names(testing::Editor& e, bool names_file) {
  ProgramState& s = e.s();
  s.catalogues.german = s.item_names;
  if (!names_file) return;
  ItemNames names;
  for (int i = 0; i < kItemCount; ++i) names[static_cast<std::size_t>(i)] = display_name("Ding " + std::to_string(i));
  s.catalogues.names_file = names;
  s.options.names = Catalogue::kNamesFile;
  s.options.names_file = "names.txt";
}

TEST(SwitchingNames, NStepsThroughTheRunsCataloguesAndTheStatusLineSaysWhose) {
  const struct {
    const char* what;
    bool names_file;
    Catalogue start;
    int presses;
    Catalogue shown;
    std::string_view name;  // of item 33 as the list shows it
    std::string_view said;  // the status line's start
  } cases[] = {
      {"German to English", false, Catalogue::kGerman, 1, Catalogue::kEnglish, "Heavy Laser", "item names: English"},
      {"and back: two catalogues take turns", false, Catalogue::kGerman, 2, Catalogue::kGerman, "Schwerer Laser",
       "item names: German"},
      {"English on to the names file", true, Catalogue::kGerman, 2, Catalogue::kNamesFile, "Ding 33",
       "item names: names.txt"},
      {"round from the names file to German", true, Catalogue::kNamesFile, 1, Catalogue::kGerman, "Schwerer Laser",
       "item names: German"},
      {"all three and round", true, Catalogue::kNamesFile, 3, Catalogue::kNamesFile, "Ding 33",
       "item names: names.txt"},
  };
  for (const auto& c : cases) {
    testing::Editor e;
    load_names(e, c.names_file);
    show_catalogue(e.s(), c.start);
    std::string name, said;
    const layout::Cell line = testing::line_cell(33);
    for (int i = 0; i < c.presses; ++i) e.script().then_key(Key::character('n'));
    e.script().then([&](Devices& d) {
      name = d.console.row_text(line.row, line.column, line.column + layout::kNameWidth - 1);
      said = d.console.row_text(layout::kStatusRow);
    });
    e.script().then_leave();
    editing_loop(e.s());
    EXPECT_EQ(e.s().shown_catalogue, c.shown) << c.what;
    EXPECT_EQ(name, display_name(c.name)) << c.what;
    EXPECT_TRUE(said.starts_with(" " + std::string(c.said) + "   unchanged ")) << c.what << ": " << said;
  }
}

TEST(SwitchingNames, NSetsATypedCountFirstAndDoesNothingElse) {
  testing::Editor e;
  load_names(e, false);
  const layout::Cell next = testing::button_cell(layout::ButtonAction::kNextBase);
  e.script().then_key(Key::character('7')).then_move(next.row, next.column).then_key(Key::character('n'));
  e.script().then_leave();
  editing_loop(e.s());
  EXPECT_EQ(e.s().base.counts[0], 7);
  EXPECT_EQ(e.s().base_number, 1) << "n on Next Base stepped";
  EXPECT_EQ(e.s().shown_catalogue, Catalogue::kEnglish);
}

}  // namespace
}  // namespace kistwart
