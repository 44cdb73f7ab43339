#!/usr/bin/env bash
# Starts the window on a virtual X display, dismisses the welcome notice with the Return key,
# clicks each page header and saves a picture of every page into docs/screenshots/.
# Usage: scripts/screenshots.sh [path to the ruvo program]
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/release/app/ruvo}
if [ ! -x "$program" ]; then
    scripts/install-deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release --target ruvo
fi

if [ -z "${RUVO_SCREENSHOT_DISPLAY_READY:-}" ]; then
    export RUVO_SCREENSHOT_DISPLAY_READY=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program"
fi

out=docs/screenshots
mkdir -p "$out"
# A settings folder of its own, so that the real one is neither read nor written.
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
export QT_QPA_PLATFORM=xcb

"$program" &
pid=$!
cleanup() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$config"
}
trap cleanup EXIT

find_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

notice=$(find_window '请仔细阅读')
xdotool windowfocus --sync "$notice"
xdotool key Return

window=$(find_window '加/解密软件')

# The tab control lies at (7, 9) in the window; its four headers share its 256-pixel width
# and its 20-pixel header strip.
names=(welcome encrypt decrypt settings)
for page in 0 1 2 3; do
    x=$((7 + 64 * page + 32))
    y=$((9 + 10))
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.5
    import -window "$window" "$out/page-$page-${names[$page]}.png"
    echo "saved $out/page-$page-${names[$page]}.png"
done

xdotool windowclose "$window" 2>/dev/null || true
