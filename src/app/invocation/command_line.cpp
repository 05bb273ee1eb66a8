#include "app/invocation/command_line.h"

#include "savegame/savegame_lookup.h"

namespace kistwart {

std::string command_tail(std::span<const char* const> arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  return tail;
}

std::string argument_text(std::string_view tail) {
  std::size_t start = tail.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  std::string text;
  for (char c : tail.substr(start)) {
    if (c == '\r' || c == '\0') break;
    text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return text;
}

bool is_help_request(std::string_view text) {
  return text.empty() || text == "?" || text == "/?" || text == "-?" || text == "-H" || text == "--HELP";
}

bool is_version_request(std::string_view text) { return text == "--VERSION"; }

std::string_view version_line() { return "kistwart " KISTWART_VERSION; }

std::string contact_line() {
  // The address alone, from "name <address>": the line fits the 80 columns.
  constexpr std::string_view kContact = KISTWART_CONTACT;
  constexpr std::size_t kOpen = kContact.find('<');
  static_assert(kOpen != std::string_view::npos && kContact.ends_with('>'), "KISTWART_CONTACT: name <address>");
  constexpr std::string_view kAddress = kContact.substr(kOpen + 1, kContact.size() - kOpen - 2);
  return "Problems or ideas? Mail " + std::string(kAddress);
}

bool is_savegame_number(float value) {
  for (int n = kFirstSavegame; n <= kLastSavegame; ++n) {
    if (value == static_cast<float>(n)) return true;
  }
  return false;
}

}  // namespace kistwart
