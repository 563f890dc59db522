#!/usr/bin/env bash
# Builds the README's Install configuration (Release, no tests) with warnings as errors,
# installs it into a staging folder (DESTDIR) and checks the installed files and the
# desktop entry, then builds the Debian package and checks its file list, its version
# against the program's and the changelog's, and what lintian says of it.
# Usage: scripts/check-install.sh [BUILD_DIR]   (default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-release}
jobs=$(nproc 2>/dev/null || echo 2)

# The files an installation under PREFIX holds, sorted: the program, the desktop entry,
# its icons and the manual page under the prefix; the pictures and the documents in
# their fixed folders.
expected_files() {
  local prefix=$1 colour kind size
  {
    echo "$prefix/bin/ravolent"
    echo "$prefix/share/applications/ravolent.desktop"
    echo "$prefix/share/man/man1/ravolent.1.gz"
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
    echo "/usr/share/doc/ravolent/copyright"
    echo "/usr/share/doc/ravolent/changelog.gz"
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

# The staging install and the package each rewrite the folder's install_manifest.txt, by
# which a `cmake --install` of this folder is undone: the list that was there is put back.
manifest=$dir/install_manifest.txt
if [ -f "$manifest" ]; then
  cp -p "$manifest" "$manifest.kept"
  trap 'mv -f "$manifest.kept" "$manifest"' EXIT
else
  trap 'rm -f "$manifest"' EXIT
fi

stage=$PWD/$dir/staging
rm -rf "$stage"
DESTDIR=$stage cmake --install "$dir" > /dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$dir/CMakeCache.txt")
same_files "the staged installation" "$(expected_files "$prefix")" \
  "$(cd "$stage" && find . -type f | sed 's|^\.||' | LC_ALL=C sort)"
desktop-file-validate "$stage$prefix/share/applications/ravolent.desktop"
# The installed program runs (no display needed for --version).
version_line=$("$stage$prefix/bin/ravolent" --version)
echo "$version_line"

echo "== Debian package =="
rm -f "$dir"/ravolent_*.deb
cmake --build "$dir" --target package > /dev/null
deb=$(ls "$dir"/ravolent_*.deb)
same_files "$deb" "$(expected_files /usr)" \
  "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\.||' | LC_ALL=C sort)"
# The package's version is the one --version names, and the changelog's latest entry's.
package_version=$(dpkg-deb -f "$deb" Version)
if [[ "$version_line" != *"(package $package_version)" ]]; then
  echo "check-install: ravolent --version says \"$version_line\", the package's version is $package_version." >&2
  exit 1
fi
changelog_version=$(gzip -dc "$stage/usr/share/doc/ravolent/changelog.gz" | dpkg-parsechangelog -l - -S Version)
if [ "$changelog_version" != "$package_version" ]; then
  echo "check-install: the changelog's latest entry is for $changelog_version, the package is $package_version." >&2
  exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6charts6 qt6-qpa-plugins; do
  if ! grep -q "\b$lib\b" <<< "$depends"; then
    echo "check-install: $deb does not depend on $lib (Depends: $depends)." >&2
    exit 1
  fi
done

echo "== lintian =="
# What lintian says. An error fails the check, except those of the maintainer's missing
# address while RAVOLENT_PACKAGE_MAINTAINER is left empty (the Maintainer field and the
# changelog's signature); so does a warning about the copyright file, the changelog or
# the manual page.
lintian_options=(--fail-on none --tag-display-limit 0)
# Run as root (as CI is), lintian warns about it but works the same.
[ "$(id -u)" -eq 0 ] && lintian_options+=(--allow-root)
lintian_report=$(lintian "${lintian_options[@]}" "$deb")
[ -n "$lintian_report" ] && echo "$lintian_report"
maintainer=$(sed -n 's/^RAVOLENT_PACKAGE_MAINTAINER:STRING=//p' "$dir/CMakeCache.txt")
failures=()
while read -r level _ tag _; do
  case $level in
    E:)
      if [ -z "$maintainer" ] && [[ $tag == malformed-contact || $tag == bogus-mail-host-in-debian-changelog ]]; then
        continue
      fi
      failures+=("$tag")
      ;;
    W:)
      check=$(lintian-explain-tags "$tag" | sed -n 's/^N: *Check: //p')
      if [[ "$tag $check" =~ copyright|changelog|manpage|manual|man-page ]]; then
        failures+=("$tag")
      fi
      ;;
  esac
done <<< "$lintian_report"
if [ ${#failures[@]} -gt 0 ]; then
  echo "check-install: lintian reports on $deb: ${failures[*]} (see above)." >&2
  exit 1
fi
echo "Installation and package checked: $deb"
