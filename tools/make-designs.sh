#!/bin/sh
# Rebuilds the ready-made designs in assets/data (templates with their thumbnails) and their
# contact sheet docs/designs.png from the compositions in tessaly-batch's "designs" command.
# Usage: tools/make-designs.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
cmake --build "$root/$build" --target tessaly-batch
rm -rf "$root/assets/data"
"$root/$build/bin/tessaly-batch" designs "$root/assets" "$root/assets/data" --sheet "$root/docs/designs.png"
