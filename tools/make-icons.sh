#!/usr/bin/env bash
# Renders the app icon (resources/icon.svg) into the PNG sizes the window
# carries and the hicolor sizes the installed app offers:
# resources/icons/icon-<size>.png. Needs rsvg-convert (Debian package
# librsvg2-bin). Run again after changing the SVG and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "make-icons: rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }
mkdir -p resources/icons
for size in 16 22 24 32 48 64 96 128 256 512; do
  rsvg-convert --width "$size" --height "$size" --format png --output "resources/icons/icon-$size.png" resources/icon.svg
done
echo "make-icons: wrote resources/icons/icon-{16,22,24,32,48,64,96,128,256,512}.png"
