#!/usr/bin/env bash
# Builds the .deb from a build folder, unpacks it into a temporary folder, checks what it holds and
# starts the unpacked program on the current X server until its window appears.
#   scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
app_id=$(sed -n 's/^#define TARNEL_APP_ID "\(.*\)"$/\1/p' "$build/common/generated/Version.h")
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
deb="$build/package/tarnel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no package at $deb" >&2; exit 1; }

# Debian's own checks: no error and no warning.
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
if grep -qE '^ *;' <<<"$(dpkg-deb -f "$deb" Description)"; then
    echo "a description line begins with ';'" >&2
    exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation; do
    grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed" >&2; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "wrong version" >&2; exit 1; }

root=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null && wait "$pid" 2>/dev/null || true; rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tarnel usr/bin/tarnel-batch usr/libexec/tarnel/tarnel_print.so \
    usr/share/man/man1/tarnel.1.gz usr/share/man/man1/tarnel-batch.1.gz \
    usr/share/doc/tarnel/changelog.gz usr/share/doc/tarnel/copyright \
    usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
    usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,256x256}/apps/$app_id.png \
    usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
    [ -s "$root/$file" ] || { echo "missing from the package: $file" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml"

# Its journal and settings in the temporary folder: not the user's, nor shared with another check.
XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" "$root/usr/bin/tarnel" \
    </dev/null &
pid=$!
# Looked for until it shows or the program ends; the bound is for a hang alone, far above a start on
# a loaded machine (well under a second alone).
deadline=$((SECONDS + 120))
while ((SECONDS < deadline)); do
    if grep -qE '("tarnel" "tarnel").*564x[0-9]+' <<<"$(xwininfo -root -tree)"; then
        echo "the unpacked tarnel opened its window"
        exit 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the unpacked tarnel exited" >&2; exit 1; }
    sleep 0.2
done
echo "no tarnel window appeared" >&2
exit 1
