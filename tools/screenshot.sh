#!/usr/bin/env bash
# Makes docs/stores-screen.png: the stores screen of the sample game's base 1, as xterm shows it
# at 80x50 on a virtual X display. Needs xvfb, xterm, imagemagick and x11-utils (Debian's
# packages of these names); run from anywhere, after `make build` or with KISTWART_BIN set.
#   tools/screenshot.sh [output.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${KISTWART_BIN:-$root/build/kistwart}
output=$(realpath -m "${1:-$root/docs/stores-screen.png}")
font=${SCREENSHOT_FONT:-DejaVu Sans Mono}
font_size=${SCREENSHOT_FONT_SIZE:-11}
title=kistwart-screenshot

[ -x "$binary" ] || { echo "screenshot: no binary at $binary: run make build first" >&2; exit 1; }
for tool in xvfb-run xterm import xwininfo; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R "$root/examples/GAME_1" "$scratch/GAME_1"
mkdir -p "$(dirname "$output")"

# Inside the virtual display: start the editor in xterm, wait until its window holds the screen,
# take the window and end it. The editor's own pointer stands where it starts, on an item.
cat >"$scratch/inside.sh" <<'EOF'
set -euo pipefail
LANG=C.UTF-8 LC_ALL=C.UTF-8 COLORTERM=truecolor xterm -T "$TITLE" -geometry 80x50 \
  -fa "$FONT" -fs "$FONT_SIZE" -bg black -fg grey -b 0 -tn xterm-256color -u8 +sb \
  -e sh -c 'cd "$1" && exec "$2" 1' sh "$SCRATCH" "$BINARY" &
xterm_pid=$!
for _ in $(seq 50); do
  xwininfo -name "$TITLE" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 2  # the first drawing, and the terminal's own settling
import -window "$TITLE" "$OUTPUT"
kill "$xterm_pid"
wait "$xterm_pid" 2>/dev/null || true
EOF
TITLE=$title FONT=$font FONT_SIZE=$font_size SCRATCH=$scratch BINARY=$binary OUTPUT=$output \
  xvfb-run -a -s "-screen 0 1600x1200x24" bash "$scratch/inside.sh"
echo "screenshot: $output"
