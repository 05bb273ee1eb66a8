#!/usr/bin/env python3
"""Writes the sample game of examples/: GAME_1/BASE.DAT with three bases and five empty slots.

  tools/make_sample_game.py examples

Record layout (292 bytes): name (16, zero-padded), facility data (80: 6 bytes, the 6x6 grid of
facility codes at bytes 22-57, the days until each square is built at bytes 58-93, 2 bytes of
staff), 96 item counts (little-endian signed 16-bit), 4 more bytes. Every base has General Stores
(code 7), Nordkap one more under construction, so that the stores space shows on every base.
"""
import struct
import sys
from pathlib import Path

EMPTY = 0xFF  # a free square of the 6x6 facility grid
GENERAL_STORES = 7
HANGAR = (16, 17, 18, 19)  # a hangar's four squares: top left, top right, bottom left, bottom right


def hangar(square):
    """A hangar with its top left corner on `square`: {square: code} for its four squares."""
    return dict(zip((square, square + 1, square + 6, square + 7), HANGAR))


def facilities(layout, building):
    """6 bytes, a 6x6 grid of facility codes, the days until each is built, 2 staff bytes: 80."""
    grid = [EMPTY] * 36
    for square, code in layout.items():
        grid[square] = code
    build_days = [0] * 36
    for square, days in building.items():
        build_days[square] = days
    staff = [12, 8]
    return bytes([0] * 6 + grid + build_days + staff)


def base(name, layout, stores, rest, building=None):
    counts = [0] * 96
    for index, count in stores.items():
        counts[index] = count
    record = name.encode("cp437").ljust(16, b"\0")
    record += facilities(layout, building or {})
    record += struct.pack("<96h", *counts)
    record += bytes(rest)
    assert len(record) == 292
    return record


BASES = [
    base("Rhein-Main",
         {0: 0, 1: 1, 2: 2, 6: 3, 7: 4, 8: 5, 12: 6, 13: GENERAL_STORES, 14: 8, 18: 9,
          19: GENERAL_STORES, **hangar(3)},
         {0: 2, 1: 1, 2: 4, 6: 18, 7: 6, 8: 120, 15: 14, 16: 42, 17: 12, 18: 60,
          19: 3, 20: 24, 21: 12, 22: 8, 23: 2, 24: 30, 27: 2, 28: 10, 29: 4,
          31: 6, 32: 8, 34: 40, 35: 12, 37: 6, 38: 2, 39: 6, 41: 4, 42: 20,
          51: 3, 52: 9, 53: 5, 54: 12, 60: 85, 65: 7, 66: 2, 80: 1, 81: 2,
          82: 5, 88: 14, 91: 1},
         [1, 0, 0, 0]),
    base("Nordkap",
         {0: 0, 1: 2, 2: GENERAL_STORES, 6: 3, 7: 4, 8: GENERAL_STORES, 12: 6, 13: 9, **hangar(14)},
         {0: 1, 6: 8, 8: 40, 15: 8, 16: 24, 17: 6, 18: 30, 27: 1, 28: 6, 34: 16,
          35: 6, 38: 1, 39: 3, 41: 2, 42: 8, 60: 12, 65: 1, 69: 2, 88: 3},
         [0, 0, 0, 0],
         building={8: 9}),  # the second General Stores: 9 days to go
    base("Pazifik-Atoll",
         {0: 0, 1: GENERAL_STORES, 6: 3, 7: 4, 12: 6, 13: 10, 14: 11},
         {2: 2, 8: 60, 15: 6, 16: 18, 17: 8, 18: 36, 31: 4, 32: 6, 33: 2, 34: 20,
          49: 1, 50: 4, 55: 1, 56: 3, 58: 6, 59: 10, 60: 140, 61: 2, 67: 1,
          70: 1, 72: 3, 83: 6, 86: 1, 89: 2, 93: 12},
         [2, 0, 0, 0]),
]


def main():
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
        # an option is no folder: "--help" would become one
        sys.exit(__doc__)
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "examples") / "GAME_1" / "BASE.DAT"
    out.parent.mkdir(parents=True, exist_ok=True)
    data = b"".join(BASES) + bytes(292) * (8 - len(BASES))
    assert len(data) == 2336
    out.write_bytes(data)


if __name__ == "__main__":
    main()
