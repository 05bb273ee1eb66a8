#include "app/editor/key_map.h"

#include <algorithm>
#include <utility>

namespace kistwart {
namespace {

bool binds(const KeyBinding& binding, Key key) {
  if (binding.console_only && !kCtrlZAndYAreKeys) return false;
  if (binding.run == 1) return binding.key == key;
  const auto first = binding.key.as_character();
  const auto typed = key.as_character();
  return first && typed && *typed >= *first && *typed - *first < binding.run;
}

std::string help_line(std::string_view keys, std::string_view does) {
  std::string line(keys);
  line.resize(std::max(kHelpKeysWidth, line.size() + 1), ' ');
  line += does;
  return line;
}

}  // namespace

std::optional<Action> key_action(Key key) {
  const auto binding = std::find_if(kKeyBindings.begin(), kKeyBindings.end(),
                                    [key](const KeyBinding& b) { return binds(b, key); });
  if (binding == kKeyBindings.end()) return std::nullopt;
  return binding->action;
}

std::vector<std::string> key_help_lines() {
  static_assert(!kKeyBindings.front().does.empty(), "the first binding starts the first line");
  std::vector<std::pair<std::string, std::string_view>> told;  // the keys' words, what they do
  for (const KeyBinding& binding : kKeyBindings) {
    if (!binding.does.empty()) told.emplace_back("", binding.does);
    if (binding.word.empty() || (binding.console_only && !kCtrlZAndYAreKeys)) continue;
    std::string& words = told.back().first;
    if (!words.empty()) words += ", ";
    words += binding.word;
  }
  std::vector<std::string> lines;
  for (const auto& [words, does] : told) lines.push_back(help_line(words, does));
  for (const HelpLine& line : kClickHelp) lines.push_back(help_line(line.keys, line.does));
  return lines;
}

}  // namespace kistwart
