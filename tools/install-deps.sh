#!/usr/bin/env bash
# Installs the Debian packages the build and the Wine test run need. Only what dpkg reports
# missing is installed, so a warm machine never touches apt.
#   tools/install-deps.sh [--for-run]   --for-run adds the CJK font with a real bold face that
#                                       tools/run.sh shows the program in
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 fonts-wine fonts-wqy-microhei
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  xvfb xauth xdotool x11-apps imagemagick
  cmake ninja-build ccache googletest locales sox lame python3 python3-unicorn openssl osslsigncode
  libz-mingw-w64-dev
)
[[ ${1:-} == --for-run ]] && packages+=(fonts-noto-cjk)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
