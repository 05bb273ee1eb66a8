"""The direction of includes between the folders of src/, checked instead of told.

The folders stand in the order platform < savegame < screen < app: a file includes from its own
folder and from those before it, never from one after it. Inside app/ the rooms stand likewise,
number < invocation and closing < editor and commands < the entry at app/'s top: a room includes
from its own and from lower ones, and rooms of one rank never from each other (the editor never
includes the commands' files, nor the commands the editor's). A system's own folders (posix/,
windows/, at any depth) are included only from a folder of that same system, so that everything
else builds for every system.

Run as `python3 layering.py [SRC_DIR]`: prints each wrong include and ends with 1 if there is one.
"""

import os
import re
import sys
from pathlib import Path

LAYERS = ("platform", "savegame", "screen", "app")
SYSTEMS = ("posix", "windows")
# app/'s rooms and their rank; a file at app/'s top ranks above them all.
APP_ROOMS = {"number": 0, "invocation": 1, "closing": 1, "editor": 2, "commands": 2}
APP_TOP = 3
SOURCE_SUFFIXES = {".h", ".cpp", ".inc"}

_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.MULTILINE)


def _target(src, including, bracket, name):
    """The included file's parts below src, or None for a header that is not ours."""
    parts = Path(name).parts
    if parts and parts[0] in LAYERS:
        return parts
    if bracket == '"':
        # A name relative to the including file's folder.
        resolved = Path(os.path.normpath(including.parent / name))
        if resolved.is_file() and src in resolved.parents:
            return resolved.relative_to(src).parts
    return None


def _wrong(own, target):
    """Why a file at `own` (parts below src) may not include `target`, or None."""
    layer = LAYERS.index(own[0])
    if target[0] in LAYERS and LAYERS.index(target[0]) > layer:
        return f"{own[0]}/ includes only from {', '.join(f'{l}/' for l in LAYERS[:layer + 1])}"
    if own[0] == "app" and target[0] == "app":
        why = _wrong_room(own, target)
        if why:
            return why
    for system in SYSTEMS:
        if system in target[:-1] and system not in own[:-1]:
            return f"a {system}/ folder is included only from a {system}/ folder"
    return None


def _room(parts):
    """The room of a file below app/, or None for a file at app/'s top."""
    return parts[1] if len(parts) > 2 and parts[1] in APP_ROOMS else None


def _wrong_room(own, target):
    """Why a file in app/ may not include another of app/'s, or None."""
    mine, theirs = _room(own), _room(target)
    if mine == theirs:
        return None
    rank = APP_ROOMS[mine] if mine else APP_TOP
    their_rank = APP_ROOMS[theirs] if theirs else APP_TOP
    if their_rank < rank:
        return None
    lower = sorted(room for room, r in APP_ROOMS.items() if r < rank)
    return f"app/{mine}/ includes only from its own room and from {', '.join(f'app/{r}/' for r in lower) or 'none'}"


def violations(src):
    """Every wrong include below src, as "file: include: why" lines."""
    src = Path(src).resolve()
    found = []
    for path in sorted(p for p in src.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES):
        own = path.relative_to(src).parts
        if own[0] not in LAYERS:
            found.append(f"{'/'.join(own)}: outside the folders {', '.join(LAYERS)}")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in _INCLUDE.finditer(text):
            bracket, name = match.groups()
            target = _target(src, path, bracket, name)
            why = _wrong(own, target) if target else None
            if why:
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{'/'.join(own)}:{line}: includes {name}: {why}")
    return found


def main(argv):
    src = argv[1] if len(argv) > 1 else Path(__file__).resolve().parents[2] / "src"
    found = violations(src)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
