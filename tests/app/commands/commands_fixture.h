#pragma once
// A scratch game for the commands' tests: GAME_1 with bases 1 and 3, run through string streams.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/commands.h"
#include "support/game.h"
#include "support/string_streams.h"

namespace kistwart {

using Bytes = std::vector<std::uint8_t>;

inline std::set<std::string> entries(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() {
    path_ = testing::write_game(dir_, 1, {testing::sample_base("Alpha"), BaseRecord{}, testing::sample_base("Gamma")});
    before_ = testing::read_file(path_);
    options_.directory = dir_.path();
  }

  int run(Command command, int savegame = 0, std::string csv_file = "") {
    options_.command = command;
    options_.savegame = savegame;
    options_.csv_file = std::move(csv_file);
    streams_ = {};
    streams_.input = input_;
    streams_.on_read = on_read_;
    streams_.output_fails = output_fails_;
    return run_command(options_, streams_);
  }

  // The sample game's CSV with one count changed by hand, as a spreadsheet saves it.
  std::string edited_export(std::string_view from, std::string_view to) {
    EXPECT_EQ(run(Command::kExport, 1), 0);
    std::string csv = streams_.output;
    const std::size_t at = csv.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return csv.replace(at, from.size(), to);
  }

  testing::TempDir dir_;
  std::string path_;
  Bytes before_;
  Options options_;
  std::string input_;
  std::function<void()> on_read_;
  bool output_fails_ = false;
  testing::StringStreams streams_;
};

}  // namespace kistwart
