// The row search: a shortest path over the row's columns. An entry is a column up to which the row
// is brought to the frame, with the cursor and pen the bytes so far leave; each step from it sends
// one form (a glyph, a REP run, an erase) or passes over a cell that shows what it should. The
// bytes of a step are counted by the same code that sends them.

#include <algorithm>

#include "platform/display/cp437.h"
#include "platform/display/renderer_parts.h"

namespace kistwart::rendering {
namespace {

// Of two ways of the same bytes, the one of fewer runs and erases: plain text is what every
// terminal and every reader of its bytes knows best.
struct Cost {
  int bytes = 0;
  int special = 0;
  friend auto operator<=>(const Cost&, const Cost&) = default;
};

// Enough for every pen a row's colours and character sets give, with room for the cursor's places.
constexpr std::size_t kKeptPerColumn = 24;

bool erasable(const Cell& cell) { return is_blank(cell) && !blinks(cell); }

}  // namespace

std::optional<char> single_byte(std::uint8_t ch, bool line_drawing) {
  const std::string_view glyph = cp437_glyph(ch);
  if (glyph.size() == 1) {
    // The line-drawing set draws its own figures in place of `_` and the lower-case letters.
    if (!line_drawing || glyph[0] < 0x5F) return glyph[0];
    return std::nullopt;
  }
  if (line_drawing) return line_drawing_letter(ch);
  return std::nullopt;
}

std::optional<bool> set_for(std::uint8_t ch, const TerminalCapabilities& capabilities) {
  if (!capabilities.line_drawing) return std::nullopt;
  const bool in_line_drawing = single_byte(ch, true).has_value();
  // A byte in either set: no preference.
  if (in_line_drawing && single_byte(ch, false)) return std::nullopt;
  // A box glyph is one byte in the line-drawing set; everything else needs ASCII.
  return in_line_drawing;
}

struct RowSearch::Row {
  const Cells& frame;
  int row;
  int last_changed;
  const Changed& changed;
  // For each column: the last column of the cells after it that look as it does; for a blank
  // without blink, the last of the blanks so in its background; the next glyph's column (0: none).
  std::array<int, TextConsole::kColumns + 2> same_until{};
  std::array<int, TextConsole::kColumns + 2> blank_until{};
  std::array<int, TextConsole::kColumns + 2> next_glyph{};

  Row(const Cells& cells, int row_number, int columns, const Changed& marks)
      : frame(cells), row(row_number), last_changed(0), changed(marks) {
    int glyph = 0;
    for (int column = columns; column >= 1; --column) {
      if (changed[idx(column)] && last_changed == 0) last_changed = column;
      const Cell& here = cell(column);
      const bool more = column < columns;
      same_until[idx(column)] = more && same_look(cell(column + 1), here) ? same_until[idx(column + 1)] : column;
      const bool blank_as_next = more && erasable(cell(column + 1)) && cell(column + 1).bg % 8 == here.bg % 8;
      blank_until[idx(column)] = !erasable(here) ? 0 : blank_as_next ? blank_until[idx(column + 1)] : column;
      next_glyph[idx(column)] = glyph;
      if (!is_blank(here)) glyph = column;
    }
  }
  // The foreground of the next glyph after the blank at `column`, where it has the blank's
  // background and blink; -1 otherwise.
  int next_foreground(int column) const {
    const int next = next_glyph[idx(column)];
    if (next == 0) return -1;
    const Cell& blank = cell(column);
    const Cell& glyph = cell(next);
    return glyph.bg % 8 == blank.bg % 8 && blinks(glyph) == blinks(blank) ? glyph.fg % 16 : -1;
  }
  static std::size_t idx(int column) { return static_cast<std::size_t>(column); }
  const Cell& cell(int column) const { return frame[index_of(row, column)]; }
  // Where a run from `column` up to `until` may end: where a stretch of changed cells ends, or
  // at `until`. Ending elsewhere only sends cells that need nothing.
  bool run_may_end(int column, int until) const {
    return column == until || (changed[idx(column)] && !changed[idx(column + 1)]);
  }
};

void RowSearch::prepare(const Terminal& terminal, int row, int& cursor, Pen& pen, int column, bool line_drawing,
                        const Attributes& wanted, TerminalBytes& out) const {
  if (cursor == kOffRow) {
    move_to(terminal, start_, row, column, out);
  } else {
    move_along_row(terminal, cursor, column, out);
  }
  cursor = column;
  set_line_drawing(pen, line_drawing, out);
  set_attributes(terminal.mode, pen, wanted, out);
}

void RowSearch::send(const Terminal& terminal, const Row& row, int column, const Step& step, int& cursor, Pen& pen,
                     TerminalBytes& out) const {
  if (step.kind == Kind::kSkip || step.kind == Kind::kEnterByLineEnds) return;
  const bool erase = step.kind == Kind::kEraseCharacters || step.kind == Kind::kEraseLine;
  prepare(terminal, row.row, cursor, pen, column, erase ? pen.line_drawing : step.line_drawing, step.wanted, out);
  // After a glyph of one column the cursor is on the next, unless the glyph filled the last.
  auto after = [&](int last) { return last < terminal.columns ? last + 1 : 0; };
  const std::uint8_t ch = row.cell(column).ch;
  switch (step.kind) {
    case Kind::kText:
      if (const auto byte = single_byte(ch, step.line_drawing)) {
        out << *byte;
        cursor = after(column);
      } else {
        // The terminal decides this glyph's width: the cursor's column is not known after it.
        out << cp437_glyph(ch);
        cursor = 0;
      }
      break;
    case Kind::kRepeat:
      out << *single_byte(ch, step.line_drawing) << "\x1b[";
      if (step.last - column != 1) out << step.last - column;
      out << 'b';
      cursor = after(step.last);
      break;
    case Kind::kEraseCharacters:
      out << "\x1b[";
      if (step.last != column) out << step.last - column + 1;
      out << 'X';
      break;
    case Kind::kEraseLine: out << "\x1b[K"; break;
    case Kind::kSkip:
    case Kind::kEnterByLineEnds: break;
  }
}

void RowSearch::add(Entry entry) {
  auto& list = at_column_[static_cast<std::size_t>(entry.column)];
  auto cost_of = [&](int index) {
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    return Cost{e.cost, e.special};
  };
  for (int index : list) {
    Entry& kept = entries_[static_cast<std::size_t>(index)];
    if (kept.cursor != entry.cursor || kept.pen != entry.pen) continue;
    // Not expanded yet: nothing comes from it, so a cheaper way may take its place.
    if (Cost{entry.cost, entry.special} < cost_of(index)) kept = entry;
    return;
  }
  if (list.size() < kKeptPerColumn) {
    entries_.push_back(entry);
    list.push_back(static_cast<int>(entries_.size() - 1));
    return;
  }
  // Full: a cheaper way takes the place of the costliest, which nothing comes from yet.
  const auto costliest = std::max_element(list.begin(), list.end(), [&](int a, int b) { return cost_of(a) < cost_of(b); });
  if (Cost{entry.cost, entry.special} < cost_of(*costliest)) entries_[static_cast<std::size_t>(*costliest)] = entry;
}

void RowSearch::expand(const Terminal& terminal, const Row& row, int index) {
  const Entry from = entries_[static_cast<std::size_t>(index)];
  const int column = from.column;
  const Cell& cell = row.cell(column);
  auto try_step = [&](const Step& step) {
    Entry next = from;
    next.back = index;
    next.column = static_cast<std::int16_t>(step.last + 1);
    next.step = step;
    TerminalBytes counted;
    int cursor = next.cursor;
    send(terminal, row, column, step, cursor, next.pen, counted);
    next.cursor = static_cast<std::int16_t>(cursor);
    next.cost += static_cast<int>(counted.size());
    if (step.kind != Kind::kText && step.kind != Kind::kSkip) ++next.special;
    add(next);
  };
  if (!row.changed[Row::idx(column)]) try_step(Step{Kind::kSkip, false, static_cast<std::int16_t>(column), {}});

  const Attributes look = look_of(cell);
  Attributes wanted[2] = {look, look};
  int looks = 1;
  // A blank that needs new colours anyway may take the next glyph's foreground: one sequence
  // then does for both.
  if (look.fg < 0 && !shows(from.pen, look) && row.next_foreground(column) >= 0) {
    wanted[1].fg = row.next_foreground(column);
    looks = 2;
  }
  for (const bool line_drawing : {false, true}) {
    if (line_drawing && !terminal.capabilities.line_drawing) continue;
    const auto byte = single_byte(cell.ch, line_drawing);
    if (line_drawing && !byte) continue;
    for (int k = 0; k < looks; ++k) {
      try_step(Step{Kind::kText, line_drawing, static_cast<std::int16_t>(column), wanted[k]});
      // Only a glyph of one column: the terminal's idea of another's width is not to be trusted.
      if (!terminal.capabilities.repeat || !byte) continue;
      const int until = row.same_until[Row::idx(column)];
      for (int last = column + 1; last <= until; ++last) {
        if (row.run_may_end(last, until)) {
          try_step(Step{Kind::kRepeat, line_drawing, static_cast<std::int16_t>(last), wanted[k]});
        }
      }
    }
  }

  if (!terminal.capabilities.background_erase || !erasable(cell)) return;
  const Attributes background{-1, static_cast<std::int8_t>(cell.bg % 8), false};
  const int until = row.blank_until[Row::idx(column)];
  for (int last = column; last <= until; ++last) {
    if (row.run_may_end(last, until)) {
      try_step(Step{Kind::kEraseCharacters, false, static_cast<std::int16_t>(last), background});
    }
  }
  if (terminal.erases_within_frame() && until == terminal.columns) {
    try_step(Step{Kind::kEraseLine, false, static_cast<std::int16_t>(until), background});
  }
}

void RowSearch::draw(const Terminal& terminal, const Cells& frame, int row_number, const Changed& changed,
                     std::optional<bool> next_set, Cursor& cursor, Pen& pen, Changed& drawn, std::string& out) {
  const int columns = std::min(terminal.columns, TextConsole::kColumns);
  const Row row(frame, row_number, columns, changed);
  if (row.last_changed == 0) return;
  start_ = cursor;
  entries_.clear();
  // At most so many: memory of its own for the longest row, taken once.
  entries_.reserve(kKeptPerColumn * (TextConsole::kColumns + 2));
  at_column_.assign(static_cast<std::size_t>(columns + 2), {});
  int first = 1;
  while (!changed[Row::idx(first)]) ++first;
  // Cells before the first change are worth sending again only to get there from the cursor.
  const bool on_row = cursor.row == row_number;
  if (on_row && cursor.column > 0) first = std::min(first, cursor.column);
  Entry start;
  start.pen = pen;
  start.cursor = static_cast<std::int16_t>(on_row ? cursor.column : kOffRow);
  start.column = static_cast<std::int16_t>(first);
  add(start);
  // From a row above, line ends reach the row's start; cells from there may be sent again.
  if (!on_row && cursor.row > 0 && cursor.row < row_number && terminal.capabilities.line_end != LineEnd::kNone) {
    const int down = row_number - cursor.row;
    if (down <= kMostLineEnds) {
      Entry ends = start;
      ends.cursor = 1;
      ends.column = 1;
      ends.cost = down * static_cast<int>(line_end(terminal.capabilities.line_end).size());
      ends.step.kind = Kind::kEnterByLineEnds;
      add(ends);
    }
  }
  // The row's end: its bytes, and a switch of the character set the next drawing would need.
  auto end_cost = [&](int index) {
    const Entry& entry = entries_[static_cast<std::size_t>(index)];
    const bool switch_later = next_set && entry.pen.line_drawing != *next_set;
    return Cost{entry.cost + (switch_later ? static_cast<int>(kLineDrawingOn.size()) : 0), entry.special};
  };
  int best = -1;
  for (int column = 1; column <= columns + 1; ++column) {
    // A copy: expanding adds to later columns only, but the list's storage may move.
    const std::vector<int> list = at_column_[static_cast<std::size_t>(column)];
    for (int index : list) {
      if (column > row.last_changed) {
        if (best < 0 || end_cost(index) < end_cost(best)) best = index;
        continue;
      }
      expand(terminal, row, index);
    }
  }
  steps_.clear();
  for (int index = best; index >= 0; index = entries_[static_cast<std::size_t>(index)].back) steps_.push_back(index);
  TerminalBytes bytes(out);
  int at = kOffRow;
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    const Entry& entry = entries_[static_cast<std::size_t>(*it)];
    if (entry.back < 0) {
      if (entry.step.kind == Kind::kEnterByLineEnds) {
        for (int k = cursor.row; k < row_number; ++k) bytes << line_end(terminal.capabilities.line_end);
        at = 1;
      } else {
        at = entry.cursor;
      }
      continue;
    }
    const int column = entries_[static_cast<std::size_t>(entry.back)].column;
    send(terminal, row, column, entry.step, at, pen, bytes);
    if (entry.step.kind != Kind::kSkip) {
      for (int c = column; c <= entry.step.last; ++c) drawn[Row::idx(c)] = true;
    }
  }
  if (at != kOffRow) cursor = Cursor{row_number, at};
}

}  // namespace kistwart::rendering
