#!/usr/bin/env bash
# Builds the README's Install configuration (Release, no tests) with warnings as errors,
# installs it into a staging folder (DESTDIR) and checks the installed files and the
# desktop entry, then builds the Debian package and checks its file list.
# Usage: scripts/check-install.sh [BUILD_DIR]   (default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-release}
jobs=$(nproc 2>/dev/null || echo 2)

# The files an installation under PREFIX holds, sorted: the program, the desktop entry
# and its icons under the prefix; the pictures and the documents in their fixed folders.
expected_files() {
  local prefix=$1 colour kind size
  {
    echo "$prefix/bin/ravolent"
    echo "$prefix/share/applications/ravolent.desktop"
    for size in 32 48 64 128 256; do
      echo "$prefix/share/icons/hicolor/${size}x${size}/apps/ravolent.png"
    done
    for colour in red green yellow; do
      for kind in off on arrow-up-off arrow-up-on arrow-down-off arrow-down-on; do
        echo "/usr/share/Ravolent/Img/$kind-$colour.bmp"
      done
    done
    echo "/usr/share/doc/ravolent/Manual-en.txt"
    echo "/usr/share/doc/ravolent/gpl-3.0.txt"
  } | LC_ALL=C sort
}

# Says what differs between the expected and the found list and fails.
same_files() {
  local what=$1 expected=$2 found=$3
  if ! diff -u --label expected --label "$what" <(echo "$expected") <(echo "$found"); then
    echo "check-install: $what does not hold the expected files (see above)." >&2
    exit 1
  fi
}

echo "== Install configuration: Release, no tests, warnings as errors =="
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DRAVOLENT_WERROR=ON
cmake --build "$dir" -j"$jobs"

stage=$PWD/$dir/staging
rm -rf "$stage"
DESTDIR=$stage cmake --install "$dir" > /dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$dir/CMakeCache.txt")
same_files "the staged installation" "$(expected_files "$prefix")" \
  "$(cd "$stage" && find . -type f | sed 's|^\.||' | LC_ALL=C sort)"
desktop-file-validate "$stage$prefix/share/applications/ravolent.desktop"
# The installed program runs (no display needed for --version).
"$stage$prefix/bin/ravolent" --version

echo "== Debian package =="
rm -f "$dir"/ravolent_*.deb
cmake --build "$dir" --target package > /dev/null
deb=$(ls "$dir"/ravolent_*.deb)
same_files "$deb" "$(expected_files /usr)" \
  "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\.||' | LC_ALL=C sort)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6charts6 qt6-qpa-plugins; do
  if ! grep -q "\b$lib\b" <<< "$depends"; then
    echo "check-install: $deb does not depend on $lib (Depends: $depends)." >&2
    exit 1
  fi
done
echo "Installation and package checked: $deb"
