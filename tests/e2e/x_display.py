"""A virtual X display (Xvfb) and a window on it: mouse and keys go in through xdotool, the
window's pixels come out through imagemagick's import, read as a grid of text cells.

For the end-to-end tests of a program that shows a window of its own (wine's console window).
"""

import os
import select
import shutil
import subprocess
import time
from collections import Counter

TOOLS = ("Xvfb", "xdotool", "import")
WAIT = 20.0      # seconds; only reached when something is wrong
INTERVAL = 0.05


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


class VirtualDisplay:
    """An Xvfb server on a display number of its own: the server takes the first free one."""

    def __init__(self, width=1280, height=1024):
        read_end, write_end = os.pipe()
        self._server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        try:
            number = self._read_number(read_end)
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.name = f":{number}"

    def _read_number(self, fd):
        """The display number the server writes once it takes connections."""
        text = b""
        deadline = time.monotonic() + WAIT
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError("Xvfb gave no display number")
            chunk = os.read(fd, 16)
            if not chunk:
                raise RuntimeError(f"Xvfb ended with {self._server.wait()} before it took connections")
            text += chunk
        return int(text)

    def env(self):
        return {**os.environ, "DISPLAY": self.name}

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *map(str, args)], env=self.env(), capture_output=True,
                              text=True, timeout=30, stdin=subprocess.DEVNULL)
        return done.returncode, done.stdout

    def find_window(self, title_pattern):
        """The id of a shown window whose title matches the pattern, or None."""
        code, out = self.xdotool("search", "--onlyvisible", "--name", title_pattern)
        ids = out.split()
        return ids[0] if code == 0 and ids else None

    def wait_window(self, title_pattern, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while (window := self.find_window(title_pattern)) is None:
            if time.monotonic() > deadline:
                raise AssertionError(f"no window titled {title_pattern!r} within {timeout} s")
            time.sleep(INTERVAL)
        return Window(self, window)

    def stop(self):
        if self._server.poll() is None:
            self._server.terminate()
            try:
                self._server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._server.kill()
                self._server.wait()


class Window:
    """One window: pointer and keys go to it, screenshots come from it."""

    def __init__(self, display, window_id):
        self.display = display
        self.id = window_id

    def exists(self):
        code, _ = self.display.xdotool("getwindowname", self.id)
        return code == 0

    def focus(self):
        self.display.xdotool("windowfocus", "--sync", self.id)

    # The X server takes a move and a button in the order sent, so a click needs no wait for the
    # move (xdotool's --sync would wait for one even where the pointer stands already).
    def click(self, x, y, button=1):
        self.display.xdotool("mousemove", "--window", self.id, x, y, "click", button)

    def press(self, x, y, button=1):
        self.display.xdotool("mousemove", "--window", self.id, x, y, "mousedown", button)

    def release(self, button=1):
        self.display.xdotool("mouseup", button)

    def key(self, *names):
        """Keys by their X names (Home, Return, 1), typed into the focused window."""
        self.display.xdotool("key", *names)

    def picture(self):
        done = subprocess.run(["import", "-window", self.id, "-depth", "8", "ppm:-"],
                              env=self.display.env(), capture_output=True, timeout=30,
                              stdin=subprocess.DEVNULL)
        if done.returncode != 0:
            raise RuntimeError("import: " + done.stderr.decode(errors="replace").strip())
        return Picture(done.stdout)


class Picture:
    """A screenshot as the binary PPM import writes: width, height and RGB bytes."""

    def __init__(self, ppm):
        fields = []
        at = 0
        while len(fields) < 4:  # magic, width, height, largest value; each ends in one blank
            while ppm[at:at + 1].isspace():
                at += 1
            end = at
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[at:end])
            at = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError(f"not an 8-bit binary PPM: {fields}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self._rgb = ppm[at + 1:at + 1 + 3 * self.width * self.height]

    def block(self, x, y, width, height):
        """The pixels of a rectangle as 'rrggbb' strings, row by row."""
        return tuple(self._rgb[3 * (row * self.width + x) + 3 * i:3 * (row * self.width + x) + 3 * i + 3].hex()
                     for row in range(y, y + height) for i in range(width))


class CellGrid:
    """A picture read as rows x columns text cells (rows and columns count from 1)."""

    def __init__(self, picture, rows, columns):
        if picture.width % columns or picture.height % rows:
            raise ValueError(f"a picture of {picture.width}x{picture.height} is no grid of "
                             f"{columns}x{rows} cells")
        self.picture = picture
        self.cell_width = picture.width // columns
        self.cell_height = picture.height // rows

    def pixels(self, row, column):
        return self.picture.block((column - 1) * self.cell_width, (row - 1) * self.cell_height,
                                  self.cell_width, self.cell_height)

    def colours(self, row, column, palette):
        """(foreground, background) of a cell as numbers of the palette: the background is the
        commonest pixel, the foreground the commonest other palette colour (None in a blank cell).
        Smoothed letters have pixels between the two, of neither colour."""
        counts = Counter(self.pixels(row, column)).most_common()
        background = counts[0][0]
        foreground = next((p for p, _ in counts[1:] if p in palette), None)
        number = lambda p: palette.index(p) if p in palette else p
        return (None if foreground is None else number(foreground)), number(background)



class GlyphTable:
    """Characters known by their pixels, learnt from cells whose character is known. A glyph's
    pixels hold its colours too: a table reads text in the colours it learnt."""

    def __init__(self):
        self._chars = {}

    def learn(self, grid, row, first, text):
        for offset, char in enumerate(text):
            pixels = grid.pixels(row, first + offset)
            known = self._chars.setdefault(pixels, char)
            if known != char:
                raise ValueError(f"{char!r} at row {row}, column {first + offset} looks as {known!r}")

    def chars(self):
        return set(self._chars.values())

    def read(self, grid, row, first, last):
        """The text of columns first..last of a row; None if one of them is not known."""
        chars = [self._chars.get(grid.pixels(row, column)) for column in range(first, last + 1)]
        return None if None in chars else "".join(chars)
