#!/usr/bin/env bash
# Makes the README's screenshots of the 64-bit build (already built) under Wine on a private
# virtual display, driving the program with the pointer as a user would: the main window idle,
# counting and red (time up), the main menu, the settings window and the about window, each
# cropped to what it shows. Run through `tools/run.sh --screenshots[=DIR]`.
#   tools/screenshots.sh DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: tools/screenshots.sh DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
exe=$root/build/x86_64/app/Tovik.exe
env_dir=$root/build/screenshot-env

# shellcheck source=tools/wine-env.sh
source "$root/tools/wine-env.sh"
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  tovik_env_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A fresh prefix each time, so every picture starts from the same defaults.
rm -rf "$env_dir"
TOVIK_UI_FONT="Noto Sans CJK SC" tovik_env_start "$env_dir"

# A five-second preset, so the red end comes soon.
data=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/halvet/Tovik
mkdir -p "$data"
printf '[yszsjxs]\r\nzhi=00\r\n[yszsjfz]\r\nzhi=00\r\n[yszsjm]\r\nzhi=05\r\n' >"$data/pemor.dll"

"$TOVIK_WINE" "$(winepath_of "$exe")" </dev/null >/dev/null 2>&1 &
app_pid=$!

# The screen is 1280 x 800 and the work area the whole of it: the 900 x 600 main window sits at
# (190, 100), the 485 x 600 settings window at (397, 100), the 440 x 320 about window at
# (420, 240); each window's drop shadow reaches a few pixels beyond it.
main_x=190 main_y=100
shot() { import -display "$DISPLAY" -window root -crop "$2" +repage "$out/$1.png"; echo "== $out/$1.png"; }
point() { xdotool mousemove "$1" "$2"; sleep 0.5; }
click() { point "$1" "$2"; xdotool click 1; sleep 1.5; }
pixel() { import -display "$DISPLAY" -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1; }

point 5 5
for ((i = 0; i < 300; i++)); do
  # The background and the start button's white play icon are on screen.
  [[ $(pixel $((main_x + 40)) $((main_y + 300))) != *"#000000"* &&
     $(pixel $((main_x + 450)) $((main_y + 480))) == *"#FFFFFF"* ]] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "Tovik ended before its window appeared" >&2; exit 1; }
  sleep 0.1
done
sleep 1
shot main-idle 900x600+$main_x+$main_y

# The main menu, from the menu button of the caption bar.
point $((main_x + 450)) $((main_y + 300))
click $((main_x + 751)) $((main_y + 25))
point $((main_x + 751 + 60)) $((main_y + 25 + 20 + 35))
shot menu 900x600+$main_x+$main_y

# 选项设置: the settings window in front of the main window.
click $((main_x + 751 + 60)) $((main_y + 25 + 20))
point 5 5
shot settings 500x615+390+93
click $((397 + 462)) $((100 + 30))

# 关于: the about window.
click $((main_x + 751)) $((main_y + 25))
click $((main_x + 751 + 60)) $((main_y + 25 + 20 + 70))
point 5 5
shot about 456x336+412+232
click $((420 + 422)) $((240 + 25))

# The start button: counting, then red once the five seconds are up; the pointer rests inside
# the window, away from the controls, so the caption bar and the control bar stay.
click $((main_x + 450)) $((main_y + 480))
point $((main_x + 100)) $((main_y + 560))
sleep 1
shot main-counting 900x600+$main_x+$main_y
sleep 6
shot main-red 900x600+$main_x+$main_y
