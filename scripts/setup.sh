#!/usr/bin/env bash
# Installs what building, running and testing the program needs on Debian 12.
# Installs nothing when everything is already there.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config
    qt6-base-dev libjpeg62-turbo-dev libgtest-dev libbenchmark-dev
    # Qt's platform plugins (X11, offscreen): Qt's packages only recommend them
    qt6-qpa-plugins
    # the window font's stand-in
    fonts-dejavu-core
    # tests: djpeg as an independent decoder, a real X server with a window manager
    libjpeg-turbo-progs xvfb openbox xdotool xclip x11-utils x11-apps imagemagick
    # fuzzing the byte readers
    clang libclang-rt-14-dev
    # desktop integration: validators and the .deb package
    desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
