#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
PKGS=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libfreetype-dev libfontconfig-dev
      fonts-dejavu-core libgtest-dev libbenchmark-dev libpolyclipping-dev libdxflib-dev python3-ezdxf hp2xx ghostscript
      xvfb xauth linuxcnc-uspace libgeos-dev qt6-translations-l10n gerbv pstoedit gnuplot-nox locales fig2dev
      python3-matplotlib)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The npm G-code interpreter that judges the GRBL programs in the tests (tests/support/
# NcNpmJudge.h), pinned by its lock and installed in the user's cache, not in the sources.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends nodejs npm
fi
NPM_SRC="$(cd "$(dirname "$0")/.." && pwd)/tests/support/npm"
NPM_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/kestrilon/npm"
if ! cmp -s "$NPM_SRC/package-lock.json" "$NPM_DIR/installed-lock.json"; then
  echo "Installing the npm G-code interpreter in $NPM_DIR"
  mkdir -p "$NPM_DIR"
  rm -f "$NPM_DIR/installed-lock.json"
  cp "$NPM_SRC/package.json" "$NPM_SRC/package-lock.json" "$NPM_DIR/"
  (cd "$NPM_DIR" && npm ci --ignore-scripts --no-audit --no-fund)
  cp "$NPM_SRC/package-lock.json" "$NPM_DIR/installed-lock.json"
fi
