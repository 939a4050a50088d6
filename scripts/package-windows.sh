#!/usr/bin/env bash
# Packs the Windows build: a folder with tarnel.exe, tarnel-batch.exe, the print and workbook
# modules, the Qt and MinGW libraries, Qt's plugins and Russian texts, qt.conf, a Russian README, the
# licences and the note of Qt's source and switches; the zip of that folder and the per-user
# installer (NSIS).
#   scripts/package-windows.sh BUILD_DIR QT_PREFIX    (scripts/test-windows.sh calls it)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
qt=$2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
package_dir=$build_dir/package
name=tarnel-$version-win64
folder=$package_dir/$name
rm -rf "$package_dir"
mkdir -p "$folder"/{platforms,styles,translations}

cp "$build_dir/window/tarnel.exe" "$build_dir/window/tarnel_print.dll" "$build_dir/window/tarnel_xlsx.dll" \
    "$build_dir/batch/tarnel-batch.exe" "$folder/"
for library in Core Gui Widgets PrintSupport; do
    cp "$qt/bin/Qt6$library.dll" "$folder/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
cp "$qt/translations/qtbase_ru.qm" "$folder/translations/"
for runtime in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$runtime")" "$folder/"
done
cp /usr/x86_64-w64-mingw32/lib/zlib1.dll "$folder/" # Qt's, from libz-mingw-w64
# Without their symbols: the MinGW runtime as Debian ships it holds them (libstdc++ 23 MB of 24).
find "$folder" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
cp window/icons/tarnel.ico "$folder/"
# Qt finds its plugins and texts beside the program, not where it was built.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$folder/qt.conf"
# Texts for Notepad: UTF-8 with a byte-order mark, CRLF.
as_windows_text() { printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$1"; }
as_windows_text cmake/windows/README-ru.txt >"$folder/README.txt"
as_windows_text cmake/windows/LICENCE.txt >"$folder/LICENCE.txt"
as_windows_text "$qt/share/tarnel/LGPL-3.0-only.txt" >"$folder/Qt-LGPL-3.0.txt"
as_windows_text "$qt/share/tarnel/GPL-3.0-only.txt" >"$folder/Qt-GPL-3.0.txt"
as_windows_text "$qt/share/tarnel/qt-source.txt" >"$folder/Qt-source.txt"

# Everything the Windows programs load must be in the folder or Windows' own.
missing=$(for binary in "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll; do
    x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/.*DLL Name: //p'
done | sort -u | while read -r dll; do
    [ -n "$(find "$folder" -maxdepth 1 -iname "$dll")" ] && continue
    case "${dll,,}" in
    api-ms-win-* | advapi32.dll | comdlg32.dll | d2d1.dll | d3d11.dll | d3d9.dll | dwmapi.dll | dwrite.dll | \
        dxgi.dll | gdi32.dll | imm32.dll | kernel32.dll | msvcrt.dll | mpr.dll | netapi32.dll | ole32.dll | \
        oleaut32.dll | setupapi.dll | shell32.dll | shlwapi.dll | user32.dll | userenv.dll | uxtheme.dll | \
        version.dll | winmm.dll | winspool.drv | ws2_32.dll | wtsapi32.dll | authz.dll | shcore.dll | \
        comctl32.dll | dcomp.dll | crypt32.dll | ntdll.dll | bcrypt.dll) ;;
    *) echo "$dll" ;;
    esac
done)
[ -z "$missing" ] || { echo "needed but not in $folder: $missing" >&2; exit 1; }

(cd "$package_dir" && zip -qr -X "$name.zip" "$name")

# The installer installs the folder's files and its uninstaller removes those alone.
nsis=$build_dir/nsis
rm -rf "$nsis"
mkdir -p "$nsis"
windows_name() { echo "${1//\//\\}"; }
folder_path=$(realpath "$folder")
setup=$(realpath "$package_dir")/tarnel-$version-setup.exe
(
    cd "$folder"
    find . -type f | sort | while read -r file; do
        relative=${file#./}
        sub=$(dirname "$relative")
        if [ "$sub" = . ]; then
            echo "SetOutPath \"\$INSTDIR\""
        else
            echo "SetOutPath \"\$INSTDIR\\$(windows_name "$sub")\""
        fi
        echo "File \"$folder_path/$relative\""
    done
) >"$nsis/files.nsh"
(
    cd "$folder"
    find . -type f | sort | while read -r file; do echo "Delete \"\$INSTDIR\\$(windows_name "${file#./}")\""; done
    find . -mindepth 1 -type d | sort -r | while read -r sub; do echo "RMDir \"\$INSTDIR\\$(windows_name "${sub#./}")\""; done
) >"$nsis/uninstall.nsh"
cp cmake/windows/tarnel.nsi "$nsis/"
log=$nsis/makensis.log
if ! (cd "$nsis" && makensis -V2 -DVERSION="$version" -DFOLDER="$folder_path" \
    -DOUTFILE="$setup" tarnel.nsi) >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    exit 1
fi
echo "Windows packages: $package_dir/$name.zip, $setup"
