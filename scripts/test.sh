#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the host's (CTest),
# the Windows build's (under Wine), the page's unit tests (node), the page in
# Chromium, and the real app in a WebKitGTK window on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh -DVL_BUILD_TESTS=ON
source scripts/env.sh

# A private virtual display with a small window manager, for the tests that
# open real windows.
tmp=$(mktemp -d)
cleanup() {
  [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s "$tmp/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$tmp/display")"
if command -v openbox >/dev/null; then
  openbox --sm-disable >"$tmp/wm.log" 2>&1 &
  wm_pid=$!
fi
echo "test: virtual display $DISPLAY"

status=0
echo "== host (ctest)"
(cd build/host && ctest --output-on-failure -j2) || status=1
echo "== windows (MinGW-w64 build, tests under Wine)"
scripts/test-windows.sh || status=1
echo "== page and app (node --test)"
node --test --test-concurrency=1 tests/unit/ tests/e2e/ tests/app/ || status=1
exit $status
