"""Runs a binary in its own tmux server at 80x50 and reads back what the terminal shows.

Each test case gets a scratch directory and one or more tmux servers, all killed in tearDown.
The servers keep a pane after its program ends (remain-on-exit), so that the exit code and the
terminal modes the program left behind can still be read.
"""

import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import time
import unicodedata
import unittest
from typing import NamedTuple

KISTWART = os.environ.get("KISTWART_BIN", "")
PROBE = os.environ.get("PLATFORM_PROBE_BIN", "")
LAYOUT_DUMP = os.environ.get("LAYOUT_DUMP_BIN", "")
EXAMPLES = os.environ.get("KISTWART_EXAMPLES", "")
SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def _load_layout():
    """The stores screen's geometry as the program's own header has it (tests/e2e/layout_dump)."""
    if not LAYOUT_DUMP:
        raise RuntimeError("LAYOUT_DUMP_BIN is not set: run the end-to-end tests through ctest")
    done = subprocess.run([LAYOUT_DUMP], check=True, capture_output=True, text=True, timeout=30)
    return json.loads(done.stdout)


LAYOUT = _load_layout()
ROWS, COLUMNS = LAYOUT["screen"]["rows"], LAYOUT["screen"]["columns"]

# The VGA text palette, by colour number.
PALETTE = ["000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
           "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"]
# ANSI colour number of each VGA colour: the two orders differ in bits 0 and 2.
ANSI_OF_VGA = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]

WAIT = 10.0     # seconds; only reached when something is wrong
INTERVAL = 0.03

_CSI = re.compile(r"\x1b\[([0-9;:]*)([A-Za-z])")
# The box glyphs of the DEC line-drawing set by their letters.
_LINE_DRAWING = dict(zip("jklmnqtuvwx", "┘┐┌└┼─├┤┴┬│"))


def vga(colour):
    """The VGA colour number of a captured colour ('AA0000' or 'ansi4'), or None."""
    if colour in PALETTE:
        return PALETTE.index(colour)
    if colour.startswith("ansi"):
        return ANSI_OF_VGA.index(int(colour[4:]))
    return None


class Cell(NamedTuple):
    ch: str
    fg: str      # 'RRGGBB' for 24-bit colour, 'ansiN' (N 0-15) for the 16 colours, 'default'
    bg: str
    blink: bool


class Screen:
    """A grid of cells parsed from `capture-pane -p -e -N`; rows and columns count from 1."""

    def __init__(self, captured):
        self.rows = []
        fg, bg, blink = "default", "default", False
        line_drawing = False
        for line in captured.split("\n")[:ROWS]:
            cells = []
            pos = 0
            while pos < len(line):
                m = _CSI.match(line, pos)
                if m:
                    if m.group(2) == "m":
                        fg, bg, blink = _sgr(m.group(1), fg, bg, blink)
                    pos = m.end()
                    continue
                ch = line[pos]
                pos += 1
                # tmux marks the cells drawn in the line-drawing set with SO and SI.
                if ch in "\x0e\x0f":
                    line_drawing = ch == "\x0e"
                    continue
                if line_drawing:
                    ch = _LINE_DRAWING.get(ch, ch)
                cells.append(Cell(ch, fg, bg, blink))
                if unicodedata.east_asian_width(ch) in "WF":
                    cells.append(Cell("", fg, bg, blink))
            cells += [Cell(" ", fg, bg, blink)] * (COLUMNS - len(cells))
            self.rows.append(cells[:COLUMNS])
        while len(self.rows) < ROWS:
            self.rows.append([Cell(" ", "default", "default", False)] * COLUMNS)

    def cell(self, row, col):
        return self.rows[row - 1][col - 1]

    def colours(self, row, col):
        """(foreground, background) of a cell as VGA colour numbers."""
        c = self.cell(row, col)
        return vga(c.fg), vga(c.bg)

    def looks(self, row, col, colours):
        """Whether a cell shows `colours` (fg, bg): a blank shows its background alone, whatever
        foreground the terminal keeps for it."""
        fg, bg = self.colours(row, col)
        return bg == colours[1] and (self.cell(row, col).ch == " " or fg == colours[0])

    def text(self, row, first=1, last=COLUMNS):
        return "".join(c.ch for c in self.rows[row - 1][first - 1:last])

    def line(self, row):
        """The row's text without trailing blanks."""
        return self.text(row).rstrip(" ")

    def find(self, text):
        """Row numbers whose text contains `text`."""
        return [r for r in range(1, ROWS + 1) if text in self.text(r)]

    def dump(self, rows=range(1, ROWS + 1)):
        return "\n".join(f"{r:2}|{self.line(r)}" for r in rows)


def _sgr(params, fg, bg, blink):
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            fg, bg, blink = "default", "default", False
        elif code == 5:
            blink = True
        elif code == 25:
            blink = False
        elif code in (38, 48) and i + 1 < len(codes):
            if codes[i + 1] == 2 and i + 4 < len(codes):
                colour = "%02X%02X%02X" % tuple(codes[i + 2:i + 5])
                i += 4
            elif codes[i + 1] == 5 and i + 2 < len(codes):
                n = codes[i + 2]
                colour = f"ansi{n}" if n < 16 else f"index{n}"
                i += 2
            else:
                colour = "default"
            if code == 38:
                fg = colour
            else:
                bg = colour
        elif code == 39:
            fg = "default"
        elif code == 49:
            bg = "default"
        elif 30 <= code <= 37:
            fg = f"ansi{code - 30}"
        elif 90 <= code <= 97:
            fg = f"ansi{code - 82}"
        elif 40 <= code <= 47:
            bg = f"ansi{code - 40}"
        elif 100 <= code <= 107:
            bg = f"ansi{code - 92}"
        i += 1
    return fg, bg, blink


def sgr_mouse(button, row, col, press=True):
    return f"\x1b[<{button};{col};{row}{'M' if press else 'm'}"


class Terminal:
    """One tmux server with one 80x50 pane (or as many rows as asked) running one program."""

    _count = 0

    def __init__(self, directory, program, args=(), env=None, prefix=(), before="",
                 alternate_screen=True, rows=ROWS):
        Terminal._count += 1
        self.name = f"kistwart-e2e-{os.getpid()}-{Terminal._count}"
        self._env = {k: v for k, v in os.environ.items() if not k.startswith("TMUX")}
        # The program sees no COLORTERM unless a test gives one, and no STY of a GNU screen
        # the tests may run in (it would choose the 16 colours).
        words = ["env", "-u", "COLORTERM", "-u", "STY"]
        words += [f"{k}={v}" for k, v in (env or {}).items()]
        words += list(prefix) + [program] + [str(a) for a in args]
        # A program that writes and ends at once can lose its last output: the pane may close
        # before tmux has read it. A helper holds the terminal open until the program is gone and
        # a while after, for a tmux slowed by a busy machine (non-interactive sh runs it with
        # SIGINT ignored, so Ctrl+C leaves it alone). The pane is dead when the program ends, so
        # the hold costs no test any time.
        hold = "( while kill -0 $$ 2>/dev/null; do sleep 0.05; done; sleep 5 ) & "
        command = (before + "; " if before else "") + hold + "exec " + shlex.join(words)
        options = ["set", "-g", "remain-on-exit", "on", ";",
                   "set", "-g", "default-shell", "/bin/sh", ";"]
        if not alternate_screen:
            options += ["set", "-g", "alternate-screen", "off", ";"]
        self.tmux("start-server", ";", *options,
                  "new-session", "-d", "-x", str(COLUMNS), "-y", str(rows), "-c", directory,
                  command)
        self._socket = self.display("#{socket_path}")

    def tmux(self, *args):
        done = subprocess.run(["tmux", "-L", self.name, "-f", "/dev/null", *args],
                              env=self._env, capture_output=True, text=True,
                              encoding="utf-8", errors="replace", timeout=30)
        if done.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def kill(self):
        try:
            self.tmux("kill-server")
        except (RuntimeError, subprocess.TimeoutExpired):
            pass
        # tmux leaves its socket behind.
        try:
            os.unlink(self._socket)
        except OSError:
            pass

    def display(self, fmt):
        return self.tmux("display", "-p", fmt).rstrip("\n")

    # Input.

    # A question is answered only by a press that comes AGAIN_AFTER or later after it was shown
    # (earlier it is a held key's repeat): a user reads it first.
    AGAIN_AFTER = 0.4
    _question_seen = None

    def _read_first(self):
        if self._question_seen is not None:
            time.sleep(max(0.0, self._question_seen + self.AGAIN_AFTER - time.monotonic()))
            self._question_seen = None

    def send(self, text):
        """Bytes to the program as typed, escape sequences included."""
        self._read_first()
        self.tmux("send-keys", "-l", text)

    def key(self, name):
        """A key by its tmux name (C-c)."""
        self._read_first()
        self.tmux("send-keys", name)

    def move(self, row, col):
        self.send(sgr_mouse(35, row, col))

    def press(self, row, col, button=0):
        self.send(sgr_mouse(button, row, col))

    def release(self, row, col, button=0):
        self.send(sgr_mouse(button, row, col, press=False))

    def click(self, row, col, button=0):
        """A quick click: press and release reach the program together."""
        self.send(sgr_mouse(button, row, col) + sgr_mouse(button, row, col, press=False))

    # Output.

    def screen(self):
        return Screen(self.tmux("capture-pane", "-p", "-e", "-N"))

    def transcript(self):
        """Every line the normal screen and its history hold, without trailing blank lines and
        tmux's own "Pane is dead" line (its line feed scrolls the first row into the history)."""
        lines = [l.rstrip(" ") for l in self.tmux("capture-pane", "-p", "-S", "-").split("\n")]
        lines = [l for l in lines if not l.startswith("Pane is dead (")]
        while lines and not lines[-1]:
            lines.pop()
        return lines

    def modes(self):
        """(alternate screen on, mouse reporting on) as the program left them."""
        a, m = self.display("#{alternate_on} #{mouse_any_flag}").split()
        return int(a), int(m)

    def pid(self):
        return int(self.display("#{pane_pid}"))

    def dead(self):
        """Whether the program has ended and tmux has its exit status."""
        state = self.display("#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}")
        return state not in ("0:", "1:")

    def exit_status(self):
        """(exit code, signal) of the ended program; one of them is None."""
        code, number = self.display("#{pane_dead_status} #{pane_dead_signal}").split(" ")
        return (int(code) if code else None), (int(number) if number else None)

    def wait_for(self, condition, what, timeout=WAIT):
        """Polls the screen until condition(screen) holds; returns that screen."""
        deadline = time.monotonic() + timeout
        while True:
            ended = self.dead()
            screen = self.screen()
            if condition(screen):
                if screen.find(" again "):
                    self._question_seen = time.monotonic()
                return screen
            if ended or time.monotonic() > deadline:
                why = "the program ended" if ended else "timed out"
                raise AssertionError(f"{why} waiting for {what}; the screen:\n{screen.dump()}")
            time.sleep(INTERVAL)

    def wait_text(self, row, text, col=1):
        return self.wait_for(lambda s: s.text(row, col, col + len(text) - 1) == text,
                             f"{text!r} at row {row}, column {col}")

    def wait_exit(self, timeout=WAIT):
        """Waits for the program to end; returns its exit code (None if a signal killed it)."""
        start = time.monotonic()
        kick = start + 0.5
        while not self.dead():
            now = time.monotonic()
            if now > start + timeout:
                raise AssertionError(
                    f"the program did not end; the screen:\n{self.screen().dump()}")
            if now > kick:
                # Now and then tmux 3.3 misses the SIGCHLD of its pane's program and leaves a
                # zombie; another one has it reap the child.
                os.kill(int(self.display("#{pid}")), signal.SIGCHLD)
                kick = now + 0.5
            time.sleep(INTERVAL)
        return self.exit_status()[0]

    def key_until_exit(self, key="x", every=0.7):
        """Ends a program that waits for a key after a pause that discards earlier keys (the
        error report): the key goes again until the program ends."""
        deadline = time.monotonic() + WAIT
        while True:
            self.send(key)
            try:
                return self.wait_exit(timeout=every)
            except AssertionError:
                if time.monotonic() > deadline:
                    raise


class TerminalTest(unittest.TestCase):
    """Scratch directory and terminals for one test."""

    def setUp(self):
        for name, path in (("KISTWART_BIN", KISTWART), ("PLATFORM_PROBE_BIN", PROBE),
                           ("KISTWART_EXAMPLES", EXAMPLES)):
            if not path:
                self.fail(f"{name} is not set")
        if shutil.which("tmux") is None:
            self.skipTest("tmux is not installed")
        self._scratch = tempfile.TemporaryDirectory(prefix="kistwart-e2e-")
        self.dir = self._scratch.name
        self._terminals = []

    def tearDown(self):
        for t in self._terminals:
            t.kill()
        self._scratch.cleanup()

    def start(self, program, args=(), directory=None, **options):
        t = Terminal(directory or self.dir, program, args, **options)
        self._terminals.append(t)
        return t

    def subdir(self, name):
        """A fresh directory of its own, for one of several runs in a test."""
        path = os.path.join(self.dir, name)
        os.mkdir(path)
        return path

    def copy_game(self, directory=None):
        """A scratch copy of the sample game; returns the path of its BASE.DAT."""
        target = os.path.join(directory or self.dir, "GAME_1")
        shutil.copytree(os.path.join(EXAMPLES, "GAME_1"), target)
        return os.path.join(target, "BASE.DAT")

    def assert_rows(self, screen, expected, first=1, last=COLUMNS):
        """expected: {row: text} for columns first..last, trailing blanks ignored."""
        wrong = {r: t for r, t in expected.items()
                 if screen.text(r, first, last).rstrip(" ") != t.rstrip(" ")}
        if wrong:
            lines = []
            for r, t in sorted(wrong.items()):
                lines.append(f"row {r:2} expected |{t.rstrip(' ')}")
                lines.append(f"       shown    |{screen.text(r, first, last).rstrip(' ')}")
            self.fail(f"rows differ (columns {first}-{last}):\n" + "\n".join(lines))

    def assert_lines(self, shown, expected):
        if shown != expected:
            self.fail("lines differ:\n  expected:\n" + "\n".join(f"    |{l}" for l in expected)
                      + "\n  shown:\n" + "\n".join(f"    |{l}" for l in shown))

    def assert_colours(self, screen, row, cols, colours):
        """Every cell of row `row` in columns `cols` shows (fg, bg) `colours`."""
        wrong = [c for c in cols if not screen.looks(row, c, colours)]
        if wrong:
            self.fail(f"row {row}: columns {wrong} are not {colours} but "
                      f"{[screen.colours(row, c) for c in wrong]}:\n{screen.dump([row])}")

    def assert_restored(self, t):
        self.assertEqual(t.modes(), (0, 0), "alternate screen and mouse reporting left on")


# The editor's screen and file, for the tests that drive it.

RECORD = LAYOUT["record"]["size"]         # bytes of one base in BASE.DAT
COUNTS_AT = LAYOUT["record"]["counts_at"]  # offset of the little-endian 16-bit counts in a record
ITEMS = LAYOUT["record"]["items"]
BAR = LAYOUT["button_row"]
HEADER_ROW, HEADER_COLUMN = LAYOUT["header_cell"]                 # where "Base Name:" starts
STORES_COLUMN = LAYOUT["stores_space_column"]  # the header's "Stores 82.2/100" ends at column 80
CLOSING_ROW, CLOSING_COLUMN = LAYOUT["closing_text_cell"]         # the closing text's first line
POINTER_START = tuple(LAYOUT["pointer_start"])  # the editor's pointer before any mouse report
DRIVER_START = tuple(LAYOUT["driver_start"])    # a mouse driver's pointer before any report
FIRST_LIST_ROW, LAST_LIST_ROW = LAYOUT["first_list_row"], LAYOUT["last_list_row"]
PAGE_DOWN_START = LAYOUT["starts"]["page_down"]
BUTTONS = {b["action"]: b for b in LAYOUT["buttons"]}


def _inside(button):
    """A column of the button's label where a click acts: the middle of label and hit range."""
    first = max(button["label_column"], button["hit"][0])
    last = min(button["label_column"] + len(button["label"]) - 1, button["hit"][1])
    return (first + last) // 2


# A column inside each button's label and hit range.
PAGE_UP, PAGE_DOWN, PREV_BASE, NEXT_BASE, SAVE_BASE, QUIT = (
    _inside(BUTTONS[a]) for a in ("page_up", "page_down", "prev_base", "next_base", "save", "quit"))
QUIT_LABEL = BUTTONS["quit"]["label"], BUTTONS["quit"]["label_column"]
# (foreground, background) of each colour role, as VGA colour numbers.
LIST, MARK, EDIT, BUTTON_COLOURS, STATUS_COLOURS, WARNING, CLOSING, HELP = (
    tuple(LAYOUT["colours"][role])
    for role in ("list", "mark", "edit", "buttons", "status", "warning", "closing", "help"))
CLOSING_TEXT = os.path.join(SOURCE_DIR, "src", "app", "closing", "closing_text.txt")
STATUS_ROW = LAYOUT["status_row"]
# What the closing screen's status line says once its pause is over and it takes input.
CLOSING_READY = "Escape or a left click ends"
# What the status line says when a step or a leave would drop changes and waits to be asked again.
ASKED = "again to drop it"


def base_record(data, n):
    """(name as shown, 96 counts) of base n (from 1) in the bytes of a BASE.DAT."""
    record = data[(n - 1) * RECORD:n * RECORD]
    name = record[:16].replace(b"\0", b" ").decode("cp437")
    counts = [int.from_bytes(record[COUNTS_AT + 2 * i:COUNTS_AT + 2 * i + 2], "little", signed=True)
              for i in range(ITEMS)]
    return name, counts


def with_counts(data, n, changes):
    """The bytes of a BASE.DAT with counts {item: count} of base n replaced."""
    data = bytearray(data)
    for item, count in changes.items():
        at = (n - 1) * RECORD + COUNTS_AT + 2 * item
        data[at:at + 2] = count.to_bytes(2, "little", signed=True)
    return bytes(data)


def pointed(colours):
    """The colours of a cell under the pointer: each one inverted, no blink."""
    foreground, background = colours
    return 7 - foreground % 8, 7 - background % 8


def header(name, n):
    """The header row from column 1 up to the stores space: "Base Name:", the name, a zone move
    and the number."""
    return " " * (HEADER_COLUMN - 1) + f"Base Name:{name:<16}{'':14} {n} "


def item_line(item, start=0):
    """(row, first column) of an item's line, or None when it is not drawn."""
    cell = LAYOUT["item_cells"][str(start)][item]
    return tuple(cell) if cell else None


def arrow(item, which, start=0):
    """(row, column) of the first character of an item's "<<" or ">>"."""
    row, col = item_line(item, start)
    return row, col + LAYOUT["lower_arrow_offset" if which == "<<" else "raise_arrow_offset"]


def item_text(screen, item, start=0):
    row, col = item_line(item, start)
    return screen.text(row, col, col + LAYOUT["line_width"] - 1)


def count_columns(item, start=0):
    """(row, first column, last column) of an item's count field."""
    row, col = item_line(item, start)
    first = col + LAYOUT["count_offset"]
    return row, first, first + LAYOUT["count_width"] - 1


def name_columns(item, start=0):
    """(row, range of the name's columns) of an item's line."""
    row, col = item_line(item, start)
    first = col + LAYOUT["name_offset"]
    return row, range(first, first + LAYOUT["name_width"])


def shown_count(screen, item, start=0):
    """The count shown for an item; None while its field holds no plain number (typing)."""
    row, first, last = count_columns(item, start)
    try:
        return int(screen.text(row, first, last))
    except ValueError:
        return None


def shown_counts(screen, start=0):
    return {i: shown_count(screen, i, start) for i in range(ITEMS) if item_line(i, start)}


def closing_lines():
    with open(CLOSING_TEXT, encoding="utf-8") as f:
        return f.read().splitlines()


class EditorTest(TerminalTest):
    """The editor on a scratch copy of the sample game."""

    def start_editor(self, directory=None, **options):
        self.base = self.copy_game(directory)
        self.original = self.file_bytes()
        options.setdefault("env", {"COLORTERM": "truecolor"})
        t = self.start(KISTWART, ["1"], directory=directory, **options)
        label, column = QUIT_LABEL
        t.wait_text(BAR, label, col=column)
        return t

    def file_bytes(self):
        with open(self.base, "rb") as f:
            return f.read()

    def assert_file(self, expected):
        data = self.file_bytes()
        if data != expected:
            wrong = [i for i in range(max(len(data), len(expected)))
                     if data[i:i + 1] != expected[i:i + 1]]
            shown = ", ".join(f"{i} (base {i // RECORD + 1} +{i % RECORD}): "
                              f"{expected[i:i + 1].hex() or '-'} expected, "
                              f"{data[i:i + 1].hex() or '-'} in the file" for i in wrong[:12])
            self.fail(f"BASE.DAT differs at {len(wrong)} bytes: {shown}")

    def wait_file(self, expected):
        deadline = time.monotonic() + WAIT
        while self.file_bytes() != expected and time.monotonic() < deadline:
            time.sleep(INTERVAL)
        self.assert_file(expected)

    def wait_closing(self, t):
        """The closing screen once its pause is over: it takes input from then on."""
        first = closing_lines()[0]
        t.wait_text(CLOSING_ROW, first, col=CLOSING_COLUMN)
        return t.wait_text(STATUS_ROW, " " + CLOSING_READY)

    def wait_header(self, t, name, n):
        return t.wait_text(HEADER_ROW, header(name, n))

    def assert_header(self, screen, name, n):
        self.assert_rows(screen, {HEADER_ROW: header(name, n)}, last=STORES_COLUMN - 1)

    def leave(self, t):
        """QUIT/EXIT (again where the base was changed and it asks first), then Escape on the
        closing screen: a normal end."""
        t.click(BAR, QUIT)
        first = closing_lines()[0]
        s = t.wait_for(lambda s: s.text(CLOSING_ROW, CLOSING_COLUMN).startswith(first)
                       or ASKED in s.text(STATUS_ROW), "the closing screen or the question")
        if ASKED in s.text(STATUS_ROW):
            t.click(BAR, QUIT)
        self.wait_closing(t)
        t.send("\x1b")
        self.assertEqual(t.wait_exit(), 0)
        self.assert_restored(t)


# The overview: every base at a glance.

OVERVIEW = LAYOUT["overview"]
DIM = tuple(LAYOUT["colours"]["dim"])  # the rows of an item that no base holds


def overview_cell(item, place, bases, first_item=0):
    """(row, first column, last column) of the count of the place-th base's column (from 0),
    with `bases` columns, on the page from first_item."""
    columns = OVERVIEW["columns"][str(bases)]
    first = columns["bases"][place]
    return OVERVIEW["first_row"] + item - first_item, first, first + columns["width"] - 1


def overview_total(item, bases, first_item=0):
    """(row, first column, last column) of an item's total."""
    first = OVERVIEW["columns"][str(bases)]["total"]
    return OVERVIEW["first_row"] + item - first_item, first, first + OVERVIEW["total_width"] - 1
