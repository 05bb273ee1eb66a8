#include "app/editor/change_history.h"

#include <array>

#include <gtest/gtest.h>

namespace kistwart {
namespace {

using Step = ChangeHistory::Step;

// A change of base 1.
CountChange at1(int item, int before, int after) {
  return {1, item, static_cast<std::int16_t>(before), static_cast<std::int16_t>(after)};
}

TEST(ChangeHistory, UndoesAndRedoesTheLastChangeFirst) {
  ChangeHistory history;
  history.record(at1(3, 10, 11));
  history.record(at1(7, 0, 12));
  EXPECT_EQ(history.undo(), (Step{at1(7, 0, 12)}));
  EXPECT_EQ(history.undo(), (Step{at1(3, 10, 11)}));
  EXPECT_EQ(history.undo(), std::nullopt);
  EXPECT_EQ(history.redo(), (Step{at1(3, 10, 11)}));
  EXPECT_EQ(history.redo(), (Step{at1(7, 0, 12)}));
  EXPECT_EQ(history.redo(), std::nullopt);
}

TEST(ChangeHistory, APressAndItsRepeatsAreOneChange) {
  const struct {
    const char* what;
    std::vector<std::pair<int, std::size_t>> steps;  // item raised by one, by press
    std::vector<Step> undone;                        // last first
  } cases[] = {
      {"one press held", {{5, 1}, {5, 1}, {5, 1}}, {{at1(5, 0, 3)}}},
      {"two presses", {{5, 1}, {5, 2}}, {{at1(5, 1, 2)}, {at1(5, 0, 1)}}},
      {"keys are each a change", {{5, 0}, {5, 0}}, {{at1(5, 1, 2)}, {at1(5, 0, 1)}}},
      {"a key between the repeats", {{5, 1}, {5, 0}, {5, 1}}, {{at1(5, 2, 3)}, {at1(5, 1, 2)}, {at1(5, 0, 1)}}},
  };
  for (const auto& c : cases) {
    ChangeHistory history;
    std::array<std::int16_t, 96> counts{};
    for (auto [item, press] : c.steps) {
      const auto i = static_cast<std::size_t>(item);
      history.record(at1(item, counts[i], counts[i] + 1), press);
      ++counts[i];
    }
    std::vector<Step> undone;
    while (auto step = history.undo()) undone.push_back(*step);
    EXPECT_EQ(undone, c.undone) << c.what;
  }
}

TEST(ChangeHistory, ANewChangeLeavesNothingToRedoAndNoChangeIsNone) {
  ChangeHistory history;
  history.record(at1(1, 4, 5));
  history.undo();
  history.record(at1(2, 255, 255));  // no change: the redo stays
  EXPECT_EQ(history.redo(), (Step{at1(1, 4, 5)}));
  history.undo();
  history.record(at1(2, 7, 6));
  EXPECT_EQ(history.redo(), std::nullopt);
  EXPECT_EQ(history.undo(), (Step{at1(2, 7, 6)}));
  EXPECT_EQ(history.undo(), std::nullopt);
  history.record(at1(1, 4, 5));
  history.clear();
  EXPECT_EQ(history.undo(), std::nullopt);
}

TEST(ChangeHistory, AMoveIsOneStepAcrossBasesAndAForgottenBaseLeavesTheRest) {
  const CountChange from{1, 7, 20, 15}, to{2, 7, 0, 5}, other{3, 9, 1, 2};
  ChangeHistory history;
  history.record(other);
  history.record(from);
  history.record_with_last(to);
  EXPECT_EQ(history.undo(), (Step{to, from})) << "taken back last first";
  EXPECT_EQ(history.redo(), (Step{from, to}));
  history.forget_base(2);
  EXPECT_EQ(history.undo(), (Step{from})) << "the move's half on base 1 stays";
  history.forget_base(3);
  EXPECT_EQ(history.undo(), std::nullopt) << "a step with nothing left goes";
  EXPECT_EQ(history.redo(), (Step{from}));
}

}  // namespace
}  // namespace kistwart
