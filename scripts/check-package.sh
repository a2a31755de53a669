#!/usr/bin/env bash
# Builds the Debian package from a finished build and installs it on this machine (as root), then
# checks that the installed programs run from /usr/bin. Changes the machine: run it on a CI
# machine or a throw-away container, not on a desk. --remove takes the package off again.
# scripts/check-package.sh [build dir] [--remove]
set -euo pipefail
BUILD=${1:-build}
REMOVE=${2:-}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUT"
deb=$(ls "$OUT"/tessaly_*.deb)
# apt reads the package as the unprivileged _apt user.
chmod 755 "$OUT" && chmod 644 "$deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
[[ $(command -v tessaly-batch) == /usr/bin/tessaly-batch ]]
tessaly-batch help
HOMEDIR=$(mktemp -d)
out=$(HOME=$HOMEDIR XDG_DATA_HOME=$HOMEDIR/.local/share QT_QPA_PLATFORM=offscreen timeout 120 tessaly --quit-when-shown)
echo "$out"
grep -qx "Form1 shown: yes" <<<"$out"
rm -rf "$HOMEDIR"
if [[ $REMOVE == --remove ]]; then
  DEBIAN_FRONTEND=noninteractive apt-get remove -y tessaly
fi
echo "package installed and started"
