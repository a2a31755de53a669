#!/usr/bin/env bash
# Installs every Debian package Tessaly's build, tests and tools need (Debian 12, as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools libgl-dev \
  libfreeimage-dev libgtest-dev libgmock-dev googletest libbenchmark-dev \
  libemf2svg-dev poppler-utils \
  qt6-svg-dev librsvg2-dev libqrencode-dev libpoppler-qt6-dev libgs-dev liblcms2-dev \
  zbar-tools librsvg2-bin \
  strace \
  fonts-wine fonts-dejavu-core fonts-liberation \
  fonts-noto-core fonts-noto-cjk \
  qt6-translations-l10n \
  xvfb xauth \
  python3 python3-vobject \
  cups-daemon cups-client \
  ghostscript \
  inkscape \
  desktop-file-utils appstream shared-mime-info dpkg-dev file
