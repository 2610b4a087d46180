#!/usr/bin/env bash
# Runs a Windows test program under Wine with the fixture broker beside it
# (the program reaches it, and the fixture servers it starts, on 127.0.0.1).
#   wine_run.sh PROGRAM.exe [ARGS...]
# WINEPREFIX names the Wine prefix. With VL_FILE_SIZE_LIMIT_KB set, files the
# program writes may not grow past that size: a write beyond it fails as on a
# full disk (the limit is set only for the program, not for the wineserver
# that keeps the prefix, which is started first without it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
wine=${VL_WINE:-wine}
wineserver=${VL_WINESERVER:-wineserver}

coproc BROKER { exec node "$here/../fixture_broker.mjs"; }
read -r line <&"${BROKER[0]}"
export VL_FIXTURE_BROKER="127.0.0.1:${line#PORT }"

# The program's output goes through a file: a Wine service the program starts
# (when no session runs yet) inherits its output and outlives it, and would
# hold CTest's pipe open until the time-out.
out=$(mktemp)
status=0
if [[ -n "${VL_FILE_SIZE_LIMIT_KB:-}" ]]; then
  "$wineserver" -p 5 >/dev/null 2>&1 || true
  ( trap '' XFSZ; ulimit -f "$VL_FILE_SIZE_LIMIT_KB"; exec "$wine" "$@" ) >"$out" 2>&1 || status=$?
else
  "$wine" "$@" >"$out" 2>&1 || status=$?
fi
cat "$out"
rm -f "$out"
broker_pid=$BROKER_PID
exec {BROKER[1]}>&-  # the broker ends when its input closes
wait "$broker_pid" 2>/dev/null || true
exit "$status"
