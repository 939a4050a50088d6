#!/usr/bin/env bash
# Cross-builds everything for 64-bit Windows with MinGW-w64, the window with Qt made from Debian's
# source (scripts/build-windows-libs.sh, once, into the cache), runs the test suites under Wine (in a
# throwaway Wine prefix; the window's each on a copy of it and an X server of its own), tarnel-batch
# through a pipe,
# packs the Windows zip and installer (scripts/package-windows.sh), and tries the installer and the
# installed window (scripts/test-windows-installed.sh).
#   scripts/test-windows.sh   (warnings are errors where TARNEL_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-windows

scripts/install-deps.sh windows

libraries=$(scripts/build-windows-libs.sh qt sqlite xlsxwriter)
TARNEL_WINDOWS_LIBS=$(paste -sd ';' <<<"$libraries")
export TARNEL_WINDOWS_LIBS
qt=$(grep '/qt-' <<<"$libraries")

cmake --preset windows
cmake --build --preset windows

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver64 -k 2>/dev/null || /usr/lib/wine/wineserver64 -k 2>/dev/null || /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wine=/usr/lib/wine/wine64

# The test programs find the Qt and MinGW libraries and Qt's plugins where they were built.
windows_path() { echo "Z:${1//\//\\}"; }
mingw_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$(windows_path "$qt/bin");$(windows_path "$mingw_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
QT_PLUGIN_PATH=$(windows_path "$qt/plugins")
export WINEPATH QT_PLUGIN_PATH
"$wine" cmd /c ver </dev/null >/dev/null 2>&1 || true # creates the prefix once, before the tests time anything

ctest --preset windows --timeout 300 -j "$(nproc)" -E '^window_'
# The window's suites side by side, each in a copy of this prefix (window/tests/wine-test.sh), once
# the prefix is still.
"${wine%/*}/wineserver" -w 2>/dev/null || true
ctest --preset windows -R '^window_' -j 4

# Linked statically: nothing but Windows' own libraries is needed beside the program.
dlls=$(x86_64-w64-mingw32-objdump -p "$build_dir/batch/tarnel-batch.exe" | sed -n 's/.*DLL Name: //p' | sort -u | tr '\n' ' ')
[ "$dlls" = "KERNEL32.dll msvcrt.dll " ] || { echo "tarnel-batch.exe needs: $dlls" >&2; exit 1; }

# The real program through a console pipe, which the suite's runs in one process do not cross; the
# suite compares the fixtures' output byte for byte.
exe="$build_dir/batch/tarnel-batch.exe"
out=$(mktemp -d)
"$wine" "$exe" <batch/tests/fixtures/ru-cp1251.csv 2>/dev/null >"$out/pipe.csv" || true
cmp "$out/pipe.csv" batch/tests/fixtures/ru-cp1251.expected.csv
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[ "$("$wine" "$exe" --version </dev/null | tr -d '\r')" = "tarnel-batch $version" ]
# A workbook in a folder, its working folder there too, whose name the ANSI code page (1252 under
# C.UTF-8) cannot hold, which libxlsxwriter is given by its short name: read back by openpyxl, the
# numbers numbers and the CSV's to its 15 digits (17-digit inputs, a subnormal, 1e307), the texts
# the same, the working folder gone.
books=$WINEPREFIX/drive_c/Книги
mkdir -p "$books"
LC_ALL=C.UTF-8 TEMP='C:\Книги' TMP='C:\Книги' "$wine" "$exe" batch/tests/fixtures/precision-edges.csv \
    -o 'C:\Книги\края.xlsx' </dev/null 2>/dev/null || [ $? = 1 ]
/usr/bin/python3 - "$books/края.xlsx" batch/tests/fixtures/precision-edges.expected.csv <<'PYTHON'
import csv
import sys
import openpyxl

rows = list(openpyxl.load_workbook(sys.argv[1]).active.values)
expected = list(csv.reader(open(sys.argv[2], encoding="utf-8", newline="")))
assert len(rows) == len(expected), (len(rows), len(expected))
for got, want in zip(rows[1:], expected[1:]):
    for cell, text in zip(got, want):
        if cell is None or isinstance(cell, str):
            assert cell == (text or None), (cell, text)
        else:
            assert abs(cell - float(text)) <= 1e-14 * abs(cell), (cell, text)
PYTHON
[ "$(ls "$books")" = края.xlsx ]
rm -rf "$out" "$books"
echo "tarnel-batch.exe under Wine: through a pipe, byte for byte; a workbook under a Cyrillic name in code page 1252"

scripts/package-windows.sh "$build_dir" "$qt"
zip=$build_dir/package/tarnel-$version-win64.zip
listing=$(unzip -l "$zip")
for file in tarnel.exe tarnel-batch.exe tarnel_print.dll Qt6Widgets.dll platforms/qwindows.dll qt.conf README.txt \
    LICENCE.txt Qt-LGPL-3.0.txt Qt-source.txt; do
    grep -q "/$file\$" <<<"$listing" || { echo "missing from $zip: $file" >&2; exit 1; }
done

# The installer and the installed window as a Russian user has them, on an X server and Wine of
# their own.
scripts/test-windows-installed.sh "$build_dir/package/tarnel-$version-setup.exe" "$build_dir/screenshots"
