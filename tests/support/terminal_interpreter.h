#pragma once
// A terminal for tests of what the renderer sends: a grid of cells with colours that takes the
// bytes as a terminal does (CUP, CHA, the relative moves, CR, LF, REP, ED 2, EL, ECH, SGR for the
// colours and blink, UTF-8 glyphs, the DEC line-drawing set's box letters). Anything else it meets is a fault, and so is a scroll: the renderer
// must never cause one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/text_console.h"

namespace kistwart::testing {

// A colour as 0xRRGGBB, or the terminal's own.
inline constexpr int kDefaultColour = -1;

struct ShownCell {
  std::string glyph = " ";
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  bool blink = false;
};

class TerminalInterpreter {
 public:
  struct Settings {
    int rows = TextConsole::kRows;
    int columns = TextConsole::kColumns;
    bool background_erase = false;  // an erase fills in the current background, else the default
    bool newline_returns = false;   // output processing sends LF as CR LF
    bool wide_glyphs = false;       // every glyph beyond ASCII takes two columns
    int cursor_row = 17;            // where the cursor stands before the first byte
    int cursor_column = 33;
  };

  explicit TerminalInterpreter(Settings settings);

  // Applies `bytes` up to the first fault, if any.
  void apply(std::string_view bytes);
  // What went wrong first, empty if nothing did.
  const std::string& fault() const { return fault_; }
  const ShownCell& cell(int row, int column) const;
  // Whether the DEC line-drawing set stands in for ASCII.
  bool line_drawing() const { return line_drawing_; }

  // The cells that do not look as `frame` says, one line each, at most `limit` of them; cells
  // beyond the frame must show the terminal's own blank. A blank's foreground does not show.
  std::string differences(const TextConsole::Cells& frame, int limit = 8) const;

 private:
  void control_sequence(std::string_view parameters, char final_byte, bool private_mode);
  void select_graphic_rendition(const std::vector<int>& values);
  void print(const std::string& glyph, int width);
  void fail(std::string what);
  ShownCell& at(int row, int column);

  Settings settings_;
  std::vector<ShownCell> cells_;
  int row_;
  int column_;
  int fg_ = kDefaultColour;
  int bg_ = kDefaultColour;
  bool blink_ = false;
  std::string last_glyph_;  // the glyph just printed, for REP; empty after anything else
  int last_width_ = 1;
  bool line_drawing_ = false;
  std::string fault_;
};

}  // namespace kistwart::testing
