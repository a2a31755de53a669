#!/usr/bin/env bash
# Installs the build into a staging prefix and starts the installed program as a user whose
# home is a temporary folder: the per-user folder is seeded, kept on later starts, and the
# desktop files pass their validators.
# install_test.sh <cmake> <build dir>
set -euo pipefail
CMAKE=$1 BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

PREFIX=$WORK/usr
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >/dev/null
for f in bin/tessaly bin/tessaly-batch share/tessaly/ustawienia.opt share/tessaly/skins/Blekit/Options.dat \
         share/applications/org.tessaly.Tessaly.desktop share/metainfo/org.tessaly.Tessaly.metainfo.xml \
         share/mime/packages/org.tessaly.Tessaly.xml share/icons/hicolor/scalable/apps/org.tessaly.Tessaly.svg \
         share/icons/hicolor/48x48/apps/org.tessaly.Tessaly.png share/icons/hicolor/256x256/apps/org.tessaly.Tessaly.png; do
  [[ -e $PREFIX/$f ]] || fail "not installed: $f"
done

desktop-file-validate "$PREFIX/share/applications/org.tessaly.Tessaly.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$PREFIX/share/metainfo/org.tessaly.Tessaly.metainfo.xml" || fail "appstreamcli validate"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$PREFIX/share/mime" >/dev/null
  [[ -e $PREFIX/share/mime/application/x-tessaly-template.xml && -e $PREFIX/share/mime/application/x-tessaly-printjob.xml ]] \
    || fail "MIME types not registered"
fi

# A user with nothing yet: their own folder under the XDG data folder.
export HOME=$WORK/home XDG_DATA_HOME=$WORK/home/.local/share XDG_CONFIG_HOME=$WORK/home/.config
export XDG_RUNTIME_DIR=$WORK/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
USERDIR=$XDG_DATA_HOME/tessaly
start() { timeout 120 "$PREFIX/bin/tessaly" --quit-when-shown; }

out=$(start) || fail "first start: $out"
grep -qx "Form1 shown: yes" <<<"$out" || fail "designer not shown: $out"
grep -qx "program directory: $USERDIR" <<<"$out" || fail "wrong program directory: $out"
for f in ustawienia.opt ust90x50.opt ust85x54.opt skins/Grafit/Options.dat clipart/lisc.jpg backgrounds/noc.jpg baza.adb bazaf.adb .seeded; do
  [[ -f $USERDIR/$f ]] || fail "not seeded: $f"
done
for d in lng pomoc szablony data; do [[ -d $USERDIR/$d ]] || fail "folder missing: $d"; done
[[ -w $USERDIR/ustawienia.opt ]] || fail "seeded settings not writable"
[[ $("$PREFIX/bin/tessaly" --program-dir) == "$USERDIR" ]] || fail "--program-dir"

# The user changes a contact file and the settings and deletes a clip-art picture; a newer
# version ships a new language file.
printf 'changed contacts' >"$USERDIR/baza.adb"
printf ' ustawienia=x\r\njezyk=English\r\nskorka=Grafit\r\n' >"$USERDIR/ustawienia.opt"
rm "$USERDIR/clipart/lisc.jpg"
mkdir -p "$PREFIX/share/tessaly/lng" && printf '[Form1]\r\n' >"$PREFIX/share/tessaly/lng/Nowy.lng"

out=$(start) || fail "second start: $out"
grep -qx "Form1 shown: yes" <<<"$out" || fail "designer not shown on second start: $out"
[[ $(cat "$USERDIR/baza.adb") == "changed contacts" ]] || fail "contact file overwritten"
grep -q 'jezyk=English' "$USERDIR/ustawienia.opt" || fail "settings overwritten"
[[ ! -e $USERDIR/clipart/lisc.jpg ]] || fail "deleted file copied back"
[[ -f $USERDIR/lng/Nowy.lng ]] || fail "new shipped file not copied in"

# A portable copy: a writable folder holding the program and its data stays the program directory.
PORT=$WORK/portable
mkdir -p "$PORT" && cp "$PREFIX/bin/tessaly" "$PORT/" && cp -r "$PREFIX/share/tessaly/." "$PORT/"
[[ $("$PORT/tessaly" --program-dir) == "$PORT" ]] || fail "portable copy does not use its own folder"
echo "install test passed"
