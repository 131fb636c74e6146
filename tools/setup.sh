#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and nothing else.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libglfw3-dev libgl-dev libepoxy-dev libopenal-dev
  libbox2d-dev librecast-dev libsqlite3-dev nlohmann-json3-dev
  libglm-dev libstb-dev fonts-dejavu-core libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
)
# `setup.sh fuzz`: also clang and its libFuzzer runtime, which only `make fuzz` needs.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# `setup.sh soak`: also /usr/bin/time, which measures the release build's peak memory in `make soak`.
if [ "${1:-}" = soak ]; then
  packages+=(time)
fi

# `setup.sh web`: emscripten, the tools that unpack and prepare Debian's source packages for it,
# and the browser the browser test drives.
if [ "${1:-}" = web ]; then
  packages+=(emscripten dpkg-dev patch tcl chromium)
  # Node and npm (for the test's driver) from Debian unless a node with its own npm is there.
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: these packages are missing and cannot be installed without root or sudo: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq || ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  echo "setup: apt-get could not install: ${missing[*]}" >&2
  echo "setup: install them by hand (apt-get install ${missing[*]}) and run the command again" >&2
  exit 1
fi
