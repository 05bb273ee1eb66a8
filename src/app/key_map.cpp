#include "app/key_map.h"

#include <algorithm>

namespace kistwart {

std::optional<KeyAction> key_action(Key key, bool typing) {
  const auto character = key.as_character();
  if (character && *character >= '0' && *character <= '9') return KeyAction::kType;
  const auto binding = std::find_if(kKeyBindings.begin(), kKeyBindings.end(),
                                    [key](const KeyBinding& b) { return b.key == key; });
  if (binding == kKeyBindings.end()) return std::nullopt;
  const bool typing_only = binding->action == KeyAction::kSetTyped || binding->action == KeyAction::kTakeBack;
  if (typing_only && !typing) return std::nullopt;
  return binding->action;
}

std::vector<std::string> key_help_lines() {
  std::vector<std::string> lines;
  for (const KeyHelp& help : kKeyHelp) {
    std::string line(help.keys);
    line.resize(std::max(kHelpKeysWidth, line.size() + 1), ' ');
    line += help.does;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kistwart
