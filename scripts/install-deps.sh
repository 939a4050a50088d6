#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, only those that are missing.
#   install-deps.sh run    build and open the window
#   install-deps.sh test   also run every test (adds the test frameworks, Xvfb and xclip)
#   install-deps.sh ci     also the sanitizer, fuzzing and formatting checks
#   install-deps.sh windows  the MinGW-w64 cross build, Qt for it from Debian's source, Wine and NSIS, for scripts/test-windows.sh
#   install-deps.sh platforms  the ARM64 cross build under qemu, for scripts/test-platforms.sh
#   install-deps.sh web   the web page, its WebAssembly suites and browser tests (emscripten, Node.js and npm, Chromium)
#   install-deps.sh coverage  the libraries' coverage (gcovr)
#   install-deps.sh bare  the check of this list on a bare Debian (debootstrap), for scripts/test-bare-debian.sh
set -euo pipefail

purpose=${1:-test}
packages=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-liberation libxlsxwriter-dev
    libminizip-dev zlib1g-dev libsqlite3-dev)
test_packages=(python3-openpyxl libreoffice-calc libgtest-dev xvfb xauth xclip x11-utils poppler-utils desktop-file-utils appstream
    binutils-mingw-w64-x86-64 dpkg-dev lintian man-db sqlite3)
case "$purpose" in
run) ;;
test) packages+=("${test_packages[@]}") ;;
ci) packages+=("${test_packages[@]}" clang libclang-rt-14-dev clang-format-14 libbenchmark-dev libxcb1-dev ccache) ;;
windows)
    packages=(cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libgtest-dev wine64 unzip
        # Qt, SQLite and libxlsxwriter built from Debian's sources (scripts/build-windows-libs.sh): the
        # source unpacker, Qt's host tools, tclsh for SQLite's one-file form, zlib for Windows; the
        # versions to build are those of SQLite's and libxlsxwriter's packages here
        dpkg-dev perl qt6-base-dev qt6-base-dev-tools tcl libz-mingw-w64-dev libsqlite3-dev libxlsxwriter-dev
        # the window's suites and the installed program under Wine (its workbook read by openpyxl), the
        # installer
        xvfb xauth xclip x11-xkb-utils xdotool x11-apps netpbm qt6-translations-l10n fonts-wine fonts-liberation
        python3-openpyxl nsis zip)
    ;;
coverage) packages=(cmake ninja-build g++ pkgconf libgtest-dev libxlsxwriter-dev libminizip-dev zlib1g-dev libsqlite3-dev gcovr) ;;
platforms) packages=(cmake ninja-build libgtest-dev man-db g++-aarch64-linux-gnu qemu-user) ;;
bare) packages=(debootstrap) ;;
web)
    packages=(cmake ninja-build emscripten nodejs libgtest-dev chromium poppler-utils)
    # Debian's npm, unless a Node.js that brings its own npm is installed already.
    command -v npm >/dev/null || packages+=(npm)
    ;;
*)
    echo "usage: $0 run|test|ci|windows|platforms|web|coverage|bare" >&2
    exit 2
    ;;
esac

# The window tests run under a Russian locale too: glibc needs it generated, or it stays in "C".
needs_russian_locale=false
case "$purpose" in
test | ci)
    packages+=(locales)
    grep -qix 'ru_RU.utf8' <<<"$(locale -a 2>/dev/null)" || needs_russian_locale=true
    ;;
esac

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi

missing=()
for package in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
if [ "$needs_russian_locale" = true ]; then
    echo "Generating the locale ru_RU.UTF-8"
    "${as_root[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
