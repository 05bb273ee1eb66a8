#include "app/editor/key_map.h"

#include <algorithm>
#include <cctype>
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

// A binding's key is there on this system.
bool here(const KeyBinding& binding) { return !binding.console_only || kCtrlZAndYAreKeys; }

// Pieces joined by "; " after `head`, ended by ".", in lines of at most kSummaryWidth; a line
// after the first starts under the first piece.
constexpr std::size_t kSummaryWidth = 78;
void add_wrapped(std::vector<std::string>& lines, std::string_view head, const std::vector<std::string>& pieces) {
  const std::string indent(head.size(), ' ');
  std::string line(head);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string piece = pieces[i] + (i + 1 < pieces.size() ? ";" : ".");
    if (line.size() > head.size() && line.size() + 1 + piece.size() > kSummaryWidth) {
      lines.push_back(std::move(line));
      line = indent;
    } else if (line.size() > head.size()) {
      line += ' ';
    }
    line += piece;
  }
  lines.push_back(std::move(line));
}

// The bindings in the help's lines: the words of each line's keys joined by `joint`, and the
// line's text, `what` of the binding that starts it.
std::vector<std::pair<std::string, std::string_view>> told_lines(std::string_view joint,
                                                                 std::string_view KeyBinding::*what) {
  static_assert(!kKeyBindings.front().does.empty(), "the first binding starts the first line");
  std::vector<std::pair<std::string, std::string_view>> told;
  for (const KeyBinding& binding : kKeyBindings) {
    if (!binding.does.empty()) told.emplace_back("", binding.*what);
    if (binding.word.empty() || !here(binding)) continue;
    std::string& words = told.back().first;
    if (!words.empty()) words += joint;
    words += binding.word;
  }
  return told;
}

}  // namespace

std::optional<Action> key_action(Key key) {
  const auto binding = std::find_if(kKeyBindings.begin(), kKeyBindings.end(),
                                    [key](const KeyBinding& b) { return binds(b, key); });
  if (binding == kKeyBindings.end()) return std::nullopt;
  return binding->action;
}

std::vector<std::string> key_help_lines() {
  std::vector<std::string> lines;
  for (const auto& [words, does] : told_lines(", ", &KeyBinding::does)) lines.push_back(help_line(words, does));
  for (const HelpLine& line : kClickHelp) lines.push_back(help_line(line.keys, line.does));
  return lines;
}

std::vector<std::string> key_summary_lines() {
  std::vector<std::string> clicks;
  for (const HelpLine& line : kClickHelp) {
    if (line.brief.empty()) continue;
    std::string keys(line.keys);
    keys[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(keys[0])));
    clicks.push_back(keys + ": " + std::string(line.brief));
  }
  // The keys of a help line in front of its brief: "Up/Down mark an item".
  std::vector<std::string> keys;
  for (const auto& [words, brief] : told_lines("/", &KeyBinding::brief)) keys.push_back(words + " " + std::string(brief));
  std::vector<std::string> lines;
  add_wrapped(lines, "  Mouse: ", clicks);
  add_wrapped(lines, "  Keys:  ", keys);
  return lines;
}

}  // namespace kistwart
