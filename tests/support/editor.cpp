#include "support/editor.h"

#include <gtest/gtest.h>

#include "app/editor/editing_loop.h"

namespace kistwart::testing {

std::vector<BaseRecord> Editor::three_bases() {
  return {sample_base("Alpha"), sample_base("Beta"), sample_base("Gamma"), BaseRecord{},
          BaseRecord{},          BaseRecord{},         BaseRecord{},          BaseRecord{}};
}

Editor::Editor(std::vector<BaseRecord> bases) : bases_(std::move(bases)) {
  path_ = write_game(dir_, 1, bases_);
  DataStream stream(item_entries());
  load_item_catalogue(stream, s().item_names);
  rig_.platform.set_screen_size();
  rig_.console().color(7, 1);
  rig_.console().cls();
  s().file = BaseFile::open(1, dir_.path());
  s().file->read(1, s().base);
  s().stored.read(s().base);
  s().platform.mouse.init();
  s().platform.mouse.confine(layout::kPointerRange);
  s().platform.mouse.move_pointer(layout::kPointerStart.row, layout::kPointerStart.column);
}

void Editor::point(int row, int column, bool left, bool right) {
  s().pointer = Pointer{static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), {left, right}};
}

std::string Editor::count_text(int item, int start) const {
  const layout::Cell c = count_cell(item, start);
  return rig_.text(c.row, c.column, c.column + layout::kCountWidth - 1);
}

bool Editor::marked(int item, int start) const {
  const layout::Cell c = line_cell(item, start);
  return rig_.devices.console.cell(c.row, c.column).bg == 4;
}

void run_loop(Editor& editor) {
  editor.script().then_leave();
  try {
    editing_loop(editor.s());
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the loop did not end";
  }
  EXPECT_EQ(editor.script().steps_left(), 0u) << "the loop ended early";
}

}  // namespace kistwart::testing
