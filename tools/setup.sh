#!/usr/bin/env bash
# Installs what is missing (Debian packages), configures and builds.
#   tools/setup.sh           build the game (build/release, without the tests) and start it in a window
#   tools/setup.sh --build   only build the game
#   tools/setup.sh --test    build the game and the tests with AddressSanitizer/UBSan (build/test)
#                            and run every test
# Extra arguments after the mode go to the game when it is started.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=run
case "${1:-}" in
  --test) mode=test; shift ;;
  --build) mode=build; shift ;;
  --run) shift ;;
esac

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev
  libcurl4-openssl-dev libssl-dev fonts-dejavu-core
)
# The tests need GoogleTest and a virtual display for the window tests (Xvfb,
# with xauth for xvfb-run); they check the installed desktop entry and
# metadata with these validators, start it with gio, and read the window's
# class and icon with xprop and xwininfo. The benchmarks (tools/bench.sh)
# need Google Benchmark.
if [ "$mode" = test ]; then
  packages+=(libgtest-dev xvfb xauth desktop-file-utils appstream libglib2.0-bin x11-utils libbenchmark-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 4)
if [ "$mode" = test ]; then
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELLO_SANITIZE=ON -DTARVELLO_TESTS=ON >/dev/null
  ninja -C build/test
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export SDL_AUDIODRIVER=dummy
  # The window tests need a display: give them a virtual one when there is none.
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a ctest --test-dir build/test --output-on-failure -j "$jobs"
  fi
  exec ctest --test-dir build/test --output-on-failure -j "$jobs"
fi

# The game alone: the tests are built by --test.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELLO_TESTS=OFF >/dev/null
ninja -C build/release
if [ "$mode" = run ]; then
  exec build/release/tarvello "$@"
fi
