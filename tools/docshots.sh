#!/usr/bin/env bash
# Takes the window pictures under docs/ from the program as its start-up assembles it.
#   tools/docshots.sh [BUILD_DIR] [OUTPUT_DIR]      (defaults: build, docs)
# Runs under Xvfb when it is installed (the X11 platform the program runs on), otherwise on
# Qt's offscreen platform. The pictures are Qt grabs of the windows, so they do not depend on
# a window manager.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs}
cmake --build "$build" --target tessaly-docshots
mkdir -p "$out"
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/tessaly-docshots" "$out"
else
  QT_QPA_PLATFORM=offscreen "$build/bin/tessaly-docshots" "$out"
fi
