#!/usr/bin/env bash
# Builds the Debian package of the app into build/package/, and with --install
# installs it with apt-get (which brings in its dependencies).
#   scripts/package.sh             build/package/velmora-language_<version>_<arch>.deb
#   scripts/package.sh --install   the same, then installed (sudo when not root)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package
scripts/build.sh
rm -rf build/package
(cd build/host && cpack --config CPackConfig.cmake -B ../package >/dev/null)
deb=$(ls build/package/*.deb)
rm -rf build/package/_CPack_Packages
echo "package: $deb"
if [[ "${1:-}" == "--install" ]]; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "./$deb"
  echo "package: installed; start it from the applications menu or with: velmora-language"
fi
