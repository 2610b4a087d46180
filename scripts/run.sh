#!/usr/bin/env bash
# Installs what is missing, builds and starts Velmora Language.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DVL_BUILD_TESTS=OFF
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Velmora Language needs a graphical desktop: no display was found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "The app is built at build/host/velmora-language; start it from a desktop session." >&2
  exit 1
fi
exec build/host/velmora-language
