#!/usr/bin/env bash
# Builds the Debian package and checks its contents and dependencies without installing it
# (installing is done by scripts/check-package.sh, which changes the machine).
# package_test.sh <cpack> <build dir>
set -euo pipefail
CPACK=$1 BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$CPACK" --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK" >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; fail "cpack"; }
deb=$(ls "$WORK"/tessaly_*.deb) || fail "no package"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/tessaly ./usr/bin/tessaly-batch ./usr/share/tessaly/ustawienia.opt ./usr/share/tessaly/skins/Blekit/Options.dat \
         ./usr/share/applications/org.tessaly.Tessaly.desktop ./usr/share/metainfo/org.tessaly.Tessaly.metainfo.xml \
         ./usr/share/mime/packages/org.tessaly.Tessaly.xml ./usr/share/icons/hicolor/64x64/apps/org.tessaly.Tessaly.png; do
  grep -qx -- "$f" <<<"$contents" || fail "package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[[ $(dpkg-deb -f "$deb" Package) == tessaly && $(dpkg-deb -f "$deb" Architecture) == $(dpkg --print-architecture) ]] \
  || fail "control fields"
echo "package test passed: $(basename "$deb"), Depends: $depends"
