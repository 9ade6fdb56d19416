#!/usr/bin/env bash
# Builds Tovik and starts it. Without a display of our own it runs the 64-bit build under Wine
# on a private virtual display, waits for the main window, saves a screenshot and keeps the
# program running until Ctrl+C (or, with --screenshot-only, stops it right after the shot),
# printing the display and the commands to look at it and use it meanwhile.
#   tools/run.sh [--screen=WIDTHxHEIGHT] [--screenshot-only] [SCREENSHOT.png]
#                (screen default 1280x800; screenshot default build/tovik-screenshot.png)
#   tools/run.sh --screenshots[=DIR]   makes the README's screenshots (default: docs/screenshots)
# The Wine prefix is kept in build/run-env, so the program's data folder survives between runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

only_shot=0
screen=1280x800
shot=$root/build/tovik-screenshot.png
# --- README screenshots: --screenshots[=DIR] hands over to tools/screenshots.sh after the build.
screenshots=""
for arg in "$@"; do
  case $arg in --screenshots) screenshots=$root/docs/screenshots ;; --screenshots=*) screenshots=${arg#*=} ;; esac
done
# --- end of README screenshots
for arg in "$@"; do
  case $arg in
    --screenshots | --screenshots=*) ;;
    --screenshot-only) only_shot=1 ;;
    --screen=*) screen=${arg#*=} ;;
    -h | --help) sed -n '2,10p' "$0"; exit 0 ;;
    *) shot=$arg ;;
  esac
done
[[ $shot == /* ]] || shot=$PWD/$shot

"$root/tools/install-deps.sh" --for-run
# Only the program, in both targets: the tests and benchmarks are tools/test.sh's to build.
"$root/tools/build.sh" --target Tovik
# --- README screenshots
[[ -z $screenshots ]] || exec "$root/tools/screenshots.sh" "$screenshots"
# --- end of README screenshots
exe=$root/build/x86_64/app/Tovik.exe

# shellcheck source=tools/wine-env.sh
source "$root/tools/wine-env.sh"
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  tovik_env_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== starting the virtual display and Wine"
# WenQuanYi Micro Hei has no bold face and Wine's made-up bold is wider than a real one, so the
# two bold 46-pixel links would show one character each; Windows' UI font has a real bold.
TOVIK_UI_FONT="Noto Sans CJK SC" tovik_env_start "$root/build/run-env" "$screen"

echo "== starting Tovik"
"$TOVIK_WINE" "$(winepath_of "$exe")" </dev/null >/dev/null 2>&1 &
app_pid=$!

window=""
for ((i = 0; i < 300; i++)); do
  window=$(xdotool search --name '^Tovik$' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "Tovik ended before its window appeared" >&2; exit 1; }
  sleep 0.1
done
[[ -n $window ]] || { echo "no Tovik window within 30 s" >&2; exit 1; }
sleep 1  # the first frame is pushed after the window is mapped

mkdir -p "$(dirname "$shot")"
import -display "$DISPLAY" -window root "$shot"
echo "== screenshot: $shot"

if ((only_shot)); then
  exit 0
fi
cat <<EOF
== Tovik runs on the virtual display $DISPLAY ($screen); Ctrl+C here stops it.
   From another shell, to look at it and use it (screen coordinates, from the top left):
     DISPLAY=$DISPLAY import -window root shot.png            a screenshot
     DISPLAY=$DISPLAY xdotool mousemove 450 300 click 1       move the pointer and click
     DISPLAY=$DISPLAY xdotool type 12; DISPLAY=$DISPLAY xdotool key Return    type
   A live view: apt-get install x11vnc, then
     x11vnc -display $DISPLAY -localhost -nopw -forever
   and a VNC viewer on localhost:5900 (only this machine can connect).
EOF
wait "$app_pid" || true
app_pid=""
