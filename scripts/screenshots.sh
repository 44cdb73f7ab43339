#!/usr/bin/env bash
# Starts the window on a virtual X display, dismisses the welcome notice with the Return key,
# clicks each page header and saves a picture of every page into docs/screenshots/ (Chinese) or
# docs/screenshots/en/ (English). A desktop look other than the plain one is taken through the
# qt6ct platform theme and goes into a folder of its own below those: dark/ for its darker
# colour scheme, large-font/ for a 14-point desktop font of another family.
# Usage: scripts/screenshots.sh [path to the ruvo program] [zh|en] [plain|dark|large-font]
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/release/app/ruvo}
language=${2:-zh}
look=${3:-plain}
case "$language" in
    zh)
        out=docs/screenshots
        locale=zh_CN.UTF-8
        ;;
    en)
        out=docs/screenshots/en
        locale=en_US.UTF-8
        ;;
    *)
        echo "unknown language '$language': use zh or en" >&2
        exit 2
        ;;
esac
case "$look" in
    plain) ;;
    dark | large-font) out=$out/$look ;;
    *)
        echo "unknown look '$look': use plain, dark or large-font" >&2
        exit 2
        ;;
esac
if [ ! -x "$program" ]; then
    scripts/install-deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release --target ruvo
fi

if [ -z "${RUVO_SCREENSHOT_DISPLAY_READY:-}" ]; then
    export RUVO_SCREENSHOT_DISPLAY_READY=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program" "$language" "$look"
fi

mkdir -p "$out"
# A settings folder of its own, so that the real one is neither read nor written.
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
export QT_QPA_PLATFORM=xcb

# The desktop's look as a qt6ct user sets it; the window keeps its own fonts and follows the
# scheme's colours.
if [ "$look" != plain ]; then
    mkdir -p "$config/qt6ct"
    if [ "$look" = dark ]; then
        printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' \
            /usr/share/qt6ct/colors/darker.conf >"$config/qt6ct/qt6ct.conf"
    else
        printf '[Appearance]\nstyle=Fusion\n[Fonts]\ngeneral="%s"\nfixed="%s"\n' \
            "DejaVu Serif,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1" \
            "DejaVu Sans Mono,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1" >"$config/qt6ct/qt6ct.conf"
    fi
    export QT_QPA_PLATFORMTHEME=qt6ct
fi

# The window speaks the language its locale asks for, whatever this shell has chosen; the
# tools here keep the shell's, as the locale need not be generated.
env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" "$program" &
pid=$!
cleanup() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$config"
}
trap cleanup EXIT

# The program's visible window other than the one given: the notice first, then the main
# window. Found by the program's id rather than by title, as titles change with the language.
find_window() {
    local deadline=$((SECONDS + 20)) found
    while [ "$SECONDS" -lt "$deadline" ]; do
        found=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "${1:-none}" |
            head -n 1 || true)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.2
    done
    echo "no window of the program appeared" >&2
    return 1
}

notice=$(find_window)
sleep 0.5
import -window "$notice" "$out/welcome-notice.png"
echo "saved $out/welcome-notice.png"
xdotool windowfocus --sync "$notice"
xdotool key Return

window=$(find_window "$notice")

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

# Close the window as a window manager's close button does (WM_DELETE_WINDOW); the program
# saves the password and exits with 0.
python3 - "$window" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

CLIENT_MESSAGE = 33
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
event = XEvent()
event.xclient.type = CLIENT_MESSAGE
event.xclient.window = window
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.l[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY

status=0
timeout 20 tail --pid="$pid" -f /dev/null || status=$?
wait "$pid" || status=$?
trap 'rm -rf "$config"' EXIT
if [ "$status" -ne 0 ]; then
    echo "the program ended with $status after its window was closed" >&2
    exit 1
fi
if [ ! -f "$config/ruvo/RUVO.ini" ]; then
    echo "closing the window did not save the password" >&2
    exit 1
fi
echo "closed: exit code 0, password saved"
