#pragma once
// What a VT terminal takes, as the renderer needs to know it: its colours, how a line end reaches
// the next row, and the capabilities that save bytes.

namespace kistwart {

enum class ColorMode { kAnsi16, kTrueColor };

// How the cursor gets to the next row's start: LF alone where the terminal's output processing
// adds the CR (termios OPOST and ONLCR), else CR LF; neither where a CR would not arrive as one.
enum class LineEnd { kNone, kCarriageReturnLineFeed, kLineFeed };

// What the terminal can do that saves bytes beyond cursor positions and colours.
struct TerminalCapabilities {
  bool background_erase = false;  // an erase (ED, EL, ECH) fills in the current background (terminfo bce)
  bool repeat = false;            // REP sends the last glyph again (terminfo rep)
  LineEnd line_end = LineEnd::kCarriageReturnLineFeed;
  // The DEC line-drawing set draws the single-line box glyphs, a byte and a column each (terminfo
  // smacs ESC ( 0, rmacs ESC ( B, and acsc with their letters).
  bool line_drawing = false;
  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

}  // namespace kistwart
