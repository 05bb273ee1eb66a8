#include "app/editor/overview_keys.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/editor/key_map.h"

namespace kistwart {
namespace {

// A key of the overview, and the words the key line gives it where it starts a part of that line.
struct OverviewKey {
  Key key;
  OverviewAction action;
  std::string_view brief = {};
  bool console_only = false;  // bound only where kCtrlZAndYAreKeys
};

// The overview's keys, digits besides (they type a count); the key line is made from them. Keys
// bound to nothing do nothing here.
constexpr std::array<OverviewKey, 30> kOverviewKeys = {{
    {Key::code(PcKey::kUp), OverviewAction::kUp, "Arrows mark"},
    {Key::code(PcKey::kDown), OverviewAction::kDown},
    {Key::code(PcKey::kLeft), OverviewAction::kLeft},
    {Key::code(PcKey::kRight), OverviewAction::kRight},
    {Key::tab(), OverviewAction::kRight},
    {Key::code(PcKey::kShiftTab), OverviewAction::kLeft},
    {Key::code(PcKey::kHome), OverviewAction::kFirst},
    {Key::code(PcKey::kEnd), OverviewAction::kLast},
    {Key::code(PcKey::kPageUp), OverviewAction::kPageUp},
    {Key::code(PcKey::kPageDown), OverviewAction::kPageDown},
    {Key::character('+'), OverviewAction::kRaise, "+- 0-9 count"},
    {Key::code(PcKey::kKeypadPlus), OverviewAction::kRaise},
    {Key::character('-'), OverviewAction::kLower},
    {Key::code(PcKey::kKeypadMinus), OverviewAction::kLower},
    {Key::backspace(), OverviewAction::kTakeBack},
    {Key::character('<'), OverviewAction::kMoveLeft, "<> move"},
    {Key::character('>'), OverviewAction::kMoveRight},
    {Key::enter(), OverviewAction::kEnter, "Enter show"},
    {Key::code(PcKey::kF2), OverviewAction::kSave, "F2 save"},
    {Key::ctrl('s'), OverviewAction::kSave},
    {Key::character('u'), OverviewAction::kUndo, "u undo"},
    {.key = Key::ctrl('z'), .action = OverviewAction::kUndo, .console_only = true},
    {Key::ctrl('r'), OverviewAction::kRedo},
    {.key = Key::ctrl('y'), .action = OverviewAction::kRedo, .console_only = true},
    {Key::character('n'), OverviewAction::kNames},
    {Key::code(PcKey::kF3), OverviewAction::kChanges},
    {Key::character('d'), OverviewAction::kChanges},
    {Key::escape(), OverviewAction::kClose, "Esc back"},
    {Key::code(PcKey::kF4), OverviewAction::kClose},
    {Key::character('o'), OverviewAction::kClose},
}};

}  // namespace

std::optional<OverviewAction> overview_action(Key key) {
  if (const auto c = key.as_character(); c && *c >= '0' && *c <= '9') return OverviewAction::kType;
  const auto bound = std::find_if(kOverviewKeys.begin(), kOverviewKeys.end(), [key](const OverviewKey& k) {
    return k.key == key && (!k.console_only || kCtrlZAndYAreKeys);
  });
  if (bound == kOverviewKeys.end()) return std::nullopt;
  return bound->action;
}

std::string overview_key_line() {
  std::string line;
  for (const OverviewKey& k : kOverviewKeys) {
    if (!k.brief.empty()) line += (line.empty() ? " " : "  ") + std::string(k.brief);
  }
  return line;
}

}  // namespace kistwart
