# Sourced by tools/test.sh and tools/run.sh: a private, headless Windows environment.
#
#   tovik_env_start DIR [WIDTHxHEIGHT]
#                         Xvfb on a free display with a screen of that size (1280x800 when not
#                         given: what the tests expect), a Wine prefix in DIR/prefix (fonts
#                         mapped, zh_CN locale so the ANSI code page is 936, a null sound
#                         device, Managed=N), a persistent wineserver and a desktop explorer.
#   tovik_env_stop        stops what tovik_env_start started, by its own PIDs and
#                         `wineserver -k` of its own prefix only.
#
# Everything Wine starts gets /dev/null for stdio: it would otherwise inherit our pipes and
# make ctest wait for it.

TOVIK_ENV_PIDS=()

tovik_env_log() { printf '[env] %s\n' "$*" >&2; }

tovik_wine_binary() {
  local name=$1
  if [[ -x /usr/lib/wine/$name ]]; then echo "/usr/lib/wine/$name"; else command -v "$name"; fi
}

tovik_env_start() {
  local dir=$1 screen=${2:-1280x800}
  if [[ ! $screen =~ ^([0-9]+)x([0-9]+)$ ]] || ((BASH_REMATCH[1] < 640 || BASH_REMATCH[2] < 480)); then
    tovik_env_log "screen size \"$screen\" is not WIDTHxHEIGHT of at least 640x480"
    return 1
  fi
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  TOVIK_ENV_DIR=$dir

  unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY

  # A generated zh_CN locale is what makes Wine's ANSI code page 936.
  if [[ ! -d $dir/locale/zh_CN.UTF-8 ]]; then
    mkdir -p "$dir/locale"
    localedef -i zh_CN -f UTF-8 "$dir/locale/zh_CN.UTF-8" 2>/dev/null || true
  fi
  export LOCPATH=$dir/locale
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 2>/dev/null

  # Wine lists every font fontconfig knows, and GDI+ measures each family the first time a
  # program makes a font, behind a lock the rest of GDI waits on: each extra font package on
  # the host (Noto CJK: about 100 ms) delays every first text and makes one machine's runs
  # unlike another's. Of the system's font folders only the UI face's own is shown.
  local face=${TOVIK_UI_FONT:-WenQuanYi Micro Hei} faceFile
  faceFile=$(fc-match -f '%{file}' "$face" 2>/dev/null || true)
  if [[ -f $faceFile ]]; then
    cat >"$dir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$(dirname "$faceFile")</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
    export FONTCONFIG_FILE=$dir/fonts.conf
  else
    tovik_env_log "no font file for \"$face\": Wine sees all of the system's fonts"
  fi

  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$dir/asound.conf"
  export ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$dir/asound.conf

  # Display: let Xvfb pick a free one and tell us its number.
  rm -f "$dir/display"
  # Test processes wait until Wine reports this width (a fresh desktop may not yet).
  export TOVIK_TEST_SCREEN_WIDTH=${screen%x*}
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$dir/display" \
    </dev/null >/dev/null 2>&1 &
  TOVIK_ENV_PIDS+=($!)
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $dir/display ]] && break
    sleep 0.1
  done
  [[ -s $dir/display ]] || { tovik_env_log "Xvfb did not start"; return 1; }
  export DISPLAY=:$(tr -d '[:space:]' <"$dir/display")

  # TOVIK_WINEDEBUG replaces Wine's debug channels, e.g. TOVIK_WINEDEBUG=warn+heap to have
  # Wine check heap blocks and report corrupt ones.
  export WINEPREFIX=$dir/prefix WINEARCH=win64 WINEDEBUG=${TOVIK_WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml="
  TOVIK_WINE=$(tovik_wine_binary wine64)
  TOVIK_WINESERVER=$(tovik_wine_binary wineserver)
  [[ -n $TOVIK_WINESERVER ]] || TOVIK_WINESERVER=$(tovik_wine_binary wineserver64)
  export TOVIK_WINE TOVIK_WINESERVER

  local fresh=0
  [[ -f $WINEPREFIX/system.reg ]] || fresh=1
  mkdir -p "$WINEPREFIX"
  "$TOVIK_WINESERVER" -p </dev/null >/dev/null 2>&1
  if ((fresh)); then
    tovik_env_log "creating Wine prefix $WINEPREFIX"
    "$TOVIK_WINE" wineboot --init </dev/null >/dev/null 2>&1 || true
  fi

  # Debian's Wine does not find its own fonts; without them GDI+ sees no family at all.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  local font
  for font in /usr/share/wine/fonts/*.ttf; do
    [[ -e $font ]] && ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
  done

  # The UI font names map to one installed CJK face: the tests' is fixed; TOVIK_UI_FONT picks
  # another (tools/run.sh uses one with a real bold face, as on Windows).
  # regedit wants UTF-16LE with a BOM, or the Chinese value names come out garbled.
  python3 - "$dir/settings.reg" "${TOVIK_UI_FONT:-WenQuanYi Micro Hei}" <<'PY'
import sys
text = r'''Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"微软雅黑"="FACE"
"Microsoft YaHei"="FACE"
"宋体"="FACE"
"SimSun"="FACE"
"黑体"="FACE"
"SimHei"="FACE"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

; A crash prints its backtrace and ends the process instead of waiting on a dialog.
[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
'''
text = text.replace('FACE', sys.argv[2])
with open(sys.argv[1], 'wb') as f:
    f.write(b'\xff\xfe' + text.replace('\n', '\r\n').encode('utf-16-le'))
PY
  "$TOVIK_WINE" regedit /S "$(winepath_of "$dir/settings.reg")" </dev/null >/dev/null 2>&1

  setsid "$TOVIK_WINE" explorer.exe /desktop </dev/null >/dev/null 2>&1 &
  TOVIK_ENV_PIDS+=($!)
}

# Wine sees the Unix root as drive Z:.
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }

tovik_env_stop() {
  if [[ -n ${WINEPREFIX:-} && -n ${TOVIK_WINESERVER:-} ]]; then
    "$TOVIK_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  fi
  local pid
  for pid in "${TOVIK_ENV_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${TOVIK_ENV_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  TOVIK_ENV_PIDS=()
}
