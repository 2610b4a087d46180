#!/usr/bin/env bash
# Configures and builds the host (and with it the bundled page) into build/host.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
cmake -S . -B build/host -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build/host -j"$(nproc)"
