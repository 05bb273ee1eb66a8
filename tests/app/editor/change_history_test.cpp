#include "app/editor/change_history.h"

#include <array>

#include <gtest/gtest.h>

namespace kistwart {
namespace {

TEST(ChangeHistory, UndoesAndRedoesTheLastChangeFirst) {
  ChangeHistory history;
  history.record(3, 10, 11);
  history.record(7, 0, 12);
  EXPECT_EQ(history.undo(), (CountChange{7, 0, 12}));
  EXPECT_EQ(history.undo(), (CountChange{3, 10, 11}));
  EXPECT_EQ(history.undo(), std::nullopt);
  EXPECT_EQ(history.redo(), (CountChange{3, 10, 11}));
  EXPECT_EQ(history.redo(), (CountChange{7, 0, 12}));
  EXPECT_EQ(history.redo(), std::nullopt);
}

TEST(ChangeHistory, APressAndItsRepeatsAreOneChange) {
  const struct {
    const char* what;
    std::vector<std::pair<int, std::size_t>> steps;  // item raised by one, by press
    std::vector<CountChange> undone;                 // last first
  } cases[] = {
      {"one press held", {{5, 1}, {5, 1}, {5, 1}}, {{5, 0, 3}}},
      {"two presses", {{5, 1}, {5, 2}}, {{5, 1, 2}, {5, 0, 1}}},
      {"keys are each a change", {{5, 0}, {5, 0}}, {{5, 1, 2}, {5, 0, 1}}},
      {"a key between the repeats", {{5, 1}, {5, 0}, {5, 1}}, {{5, 2, 3}, {5, 1, 2}, {5, 0, 1}}},
  };
  for (const auto& c : cases) {
    ChangeHistory history;
    std::array<std::int16_t, 96> counts{};
    for (auto [item, press] : c.steps) {
      const auto i = static_cast<std::size_t>(item);
      history.record(item, counts[i], static_cast<std::int16_t>(counts[i] + 1), press);
      ++counts[i];
    }
    std::vector<CountChange> undone;
    while (auto change = history.undo()) undone.push_back(*change);
    EXPECT_EQ(undone, c.undone) << c.what;
  }
}

TEST(ChangeHistory, ANewChangeLeavesNothingToRedoAndNoChangeIsNone) {
  ChangeHistory history;
  history.record(1, 4, 5);
  history.undo();
  history.record(2, 255, 255);  // no change: the redo stays
  EXPECT_EQ(history.redo(), (CountChange{1, 4, 5}));
  history.undo();
  history.record(2, 7, 6);
  EXPECT_EQ(history.redo(), std::nullopt);
  EXPECT_EQ(history.undo(), (CountChange{2, 7, 6}));
  EXPECT_EQ(history.undo(), std::nullopt);
  history.record(1, 4, 5);
  history.clear();
  EXPECT_EQ(history.undo(), std::nullopt);
}

}  // namespace
}  // namespace kistwart
