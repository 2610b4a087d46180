#!/usr/bin/env bash
# Builds the host's core and the Windows services below the web view with
# MinGW-w64 into build/windows and runs their tests under Wine (a private
# prefix in build/windows/wineprefix, no display needed). The page and the
# books the Windows build carries come from the Linux build in build/host
# when it is there (scripts/build.sh first). Prints how long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

for tool in x86_64-w64-mingw32-g++-posix wine; do
  command -v "$tool" >/dev/null || { echo "windows: $tool is missing (scripts/setup.sh --tests installs it)"; exit 1; }
done
# Debian's wine runs 64-bit programs through wine64, installed beside it.
# Headless: with a display, Wine starts its desktop process on the first
# window, and that process outlives the test and holds CTest's output open.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$PWD/build/windows/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko download prompts
mkdir -p build/windows

SECONDS=0
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  wineboot -i >/dev/null 2>&1
  echo "windows: Wine's first start (a new prefix) took ${SECONDS}s"
fi
SECONDS=0
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVL_BUILD_TESTS=ON -DVL_NATIVE_BUILD_DIR="$PWD/build/host" \
  -DVL_WINEPREFIX="$WINEPREFIX" >/dev/null
cmake --build build/windows -j"$(nproc)"
echo "windows: the cross build took ${SECONDS}s"

# One server for the whole test run (started after the build, which can take
# longer than any grace period) keeps each test program's start short; it is
# ended on exit.
wineserver -p >/dev/null 2>&1 || true
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's services start with the first program of a session and stay; started
# here, outside CTest, they do not hold a test's output (and CTest with it) open.
wineboot >/dev/null 2>&1 </dev/null || true

SECONDS=0
status=0
(cd build/windows && ctest --output-on-failure -V) || status=1
echo "windows: the tests under Wine took ${SECONDS}s"
exit $status
