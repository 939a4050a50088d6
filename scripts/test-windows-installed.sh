#!/usr/bin/env bash
# The installer and the installed window under Wine as a Russian user has them: ru-RU with code page
# 1251, a profile folder in Cyrillic, the keyboard in both layouts, a virtual desktop (so that
# dialogs get keys without a window manager). Installs silently, pastes a box from the X clipboard,
# calculates (F9), copies the results and reads them from the clipboard, finds the journal in the
# Cyrillic AppData, saves the PDF, exports the journal as a workbook, takes screenshots at 96 and 192
# dpi, uninstalls silently.
#   scripts/test-windows-installed.sh SETUP.EXE SCREENSHOT_FOLDER   (scripts/test-windows.sh runs it)
set -euo pipefail
setup=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/..")
shots=$(realpath -m "$2")
mkdir -p "$shots"

work=$(mktemp -d)
server=
cleanup() {
    WINEPREFIX=$work/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null
    [ -n "${TARNEL_KEEP_WINE:-}" ] || rm -rf "$work"; [ -z "${TARNEL_KEEP_WINE:-}" ] || echo "kept: $work"
}
trap cleanup EXIT
fail() {
    echo "installed tarnel under Wine: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then screenshot failure || true; fi
    exit 1
}

fifo=$work/display
mkfifo "$fifo"
# Never reset: setxkbmap connects and leaves before Wine does, and a reset then drops its layouts.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
read -r -t 30 display <"$fifo"
export DISPLAY=":$display"
# The layouts before Wine starts: it reads them once.
setxkbmap -layout us,ru -option grp:alt_shift_toggle

user=Иван
mkdir -p "$work/home"
export HOME=$work/home USER=$user LOGNAME=$user LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
"$wine" wineboot --init </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver -w
profile=$WINEPREFIX/drive_c/users/$user
[ -d "$profile" ] || fail "no profile folder $profile"
# Debian's Wine finds its own fonts (Tahoma and the rest) only in the prefix. Its MS Sans Serif has
# no Cyrillic letters, so that the window would borrow wider ones: Windows' own has them, and the
# window then takes Liberation Sans, of the same widths, as it does on Linux.
find /usr/share/wine/fonts -type f ! -name 'ms_sans_serif.ttf' ! -name 'sserif*' ! -name 'ssee*' ! -name 'ssef*' \
    -exec cp {} "$WINEPREFIX/drive_c/windows/Fonts/" \;
cp /usr/share/fonts/truetype/liberation/LiberationSans-{Regular,Bold}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

screenshot() { # NAME: the whole screen, as PNG
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shots/$1.png" 2>/dev/null
}
wait_for() { # SECONDS COMMAND...: until the command succeeds
    local until=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.5
    done
}
desktop_window() { xdotool search --name '^tarnel - ' 2>/dev/null | head -n 1; }
has_desktop() { [ -n "$(desktop_window)" ]; }
keys() { # sends keys to the virtual desktop, which passes them to its focused window
    local window
    window=$(desktop_window)
    xdotool windowfocus --sync "$window" key --delay 80 "$@"
    sleep 1
}

"$wine" "$setup" /S </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver -w
installed=$profile/AppData/Local/Programs/tarnel
for file in tarnel.exe tarnel-batch.exe tarnel_print.dll tarnel_xlsx.dll Qt6Widgets.dll platforms/qwindows.dll qt.conf \
    uninstall.exe README.txt; do
    [ -e "$installed/$file" ] || fail "not installed: $file"
done
menu_entry=$(find "$profile" -name 'tarnel.lnk' | head -n 1)
[ -n "$menu_entry" ] || fail "no Start-menu entry tarnel.lnk"
echo "installed silently into C:\\users\\$user\\AppData\\Local\\Programs\\tarnel, Start menu: ${menu_entry#"$profile"/}"

run_window() { # DPI SIZE: the installed window on a virtual desktop of SIZE, in the background
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    "$wine" explorer /desktop=tarnel,"$2" 'C:\users\'"$user"'\AppData\Local\Programs\tarnel\tarnel.exe' \
        </dev/null >"$work/window.log" 2>&1 &
    wait_for 60 has_desktop || fail "no virtual desktop"
    sleep 6 # the window itself, inside the desktop
}

run_window 96 1024x720
printf 'Ящик 600х400х300 мм, 12.5 кг' | xclip -selection clipboard
keys ctrl+shift+v
keys F9
keys ctrl+shift+c
copied=$(xclip -o -selection clipboard)
printf "%s\n" "$copied" >"$shots/copied.txt"
screenshot window-96dpi
grep -q 'Марка гофрокартона' <<<"$copied" || fail "the copied results lack the grade: $copied"
grep -q '600' <<<"$copied" || fail "the copied results lack the pasted length: $copied"
# The same figures as tarnel-batch gives for the box: Linux's where it is built (TARNEL_BATCH, else
# build/batch/tarnel-batch), else the Windows one's, whose bits the batch suite holds to Linux's.
batch=${TARNEL_BATCH:-$source_dir/build/batch/tarnel-batch}
box='length,width,height,net_mass,storage_term,stack_count,board_type\n600,400,300,12.5,2,8,0\n'
if [ -x "$batch" ]; then
    figures=$(printf "$box" | "$batch")
else
    figures=$(printf "$box" | "$wine" "$installed/tarnel-batch.exe" 2>/dev/null | tr -d '\r')
fi
IFS=, read -r -a fields <<<"$(tail -n 1 <<<"$figures")"
for figure in "${fields[@]:7:6}"; do
    grep -qF "	${figure/./,}" <<<"$copied" || fail "the window's figures are not tarnel-batch's ($figure): $copied"
done
echo "pasted, calculated and copied: $(grep 'Марка гофрокартона' <<<"$copied" | tr '\t' ' ')"
journal=$profile/AppData/Roaming/tarnel/tarnel/journal.db
wait_for 10 test -s "$journal" || fail "no journal at ${journal#"$WINEPREFIX"/}"
echo "journal: C:\\users\\$user\\AppData\\Roaming\\tarnel\\tarnel\\journal.db"

keys ctrl+s
sleep 2
screenshot save-dialog
keys Return
# Documents may be a link to Wine's HOME, which find follows (-L).
wait_for 20 bash -c "find -L '$profile' -name '*.pdf' | grep -q ." || fail "no PDF saved"
pdf=$(find -L "$profile" -name '*.pdf' | head -n 1)
echo "PDF: ${pdf#"$profile"/}"
[ "$(head -c 5 "$pdf")" = "%PDF-" ] || fail "not a PDF: $pdf"

# The journal exported as a workbook under the Cyrillic profile (its temporary folder too), read back
# by openpyxl: the entry's figures as numbers, tarnel-batch's to the bit.
keys ctrl+j
keys ctrl+f shift+Tab shift+Tab space # from the search field back to Export, and its menu
keys Down Up                          # an item chosen, which Return takes (not one only lit)
keys Return                           # all entries shown
keys Tab End                          # the workbook's filter, which names the file журнал.xlsx
screenshot export-dialog
keys Return
wait_for 20 bash -c "find -L '$profile' -name 'журнал.xlsx' | grep -q ." || fail "no workbook exported"
workbook=$(find -L "$profile" -name 'журнал.xlsx' | head -n 1)
/usr/bin/python3 - "$workbook" "${fields[@]:7:5}" <<'PYTHON' || fail "the workbook is not the journal's: $workbook"
import sys
import openpyxl

rows = list(openpyxl.load_workbook(sys.argv[1]).active.values)
assert len(rows) == 2 and rows[0][2] == "Марка", rows
assert rows[1][2:7] == ("Т-22", 600, 400, 300, 12.5), rows[1]
assert list(rows[1][10:15]) == [float(f) for f in sys.argv[2:7]], (rows[1], sys.argv[2:])
PYTHON
echo "workbook: ${workbook#"$profile"/}, read back"
left=$(find "$profile/Temp" "$profile/AppData/Local/Temp" -maxdepth 1 -name 'tarnel-*' 2>/dev/null || true)
[ -z "$left" ] || fail "the export left its working folder: $left"
keys Escape
keys alt+F4
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w

# At 192 dpi (a scale of 2), for the screenshot, on a desktop that holds the window twice the size.
run_window 192 1280x1024
screenshot window-192dpi
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w

"$wine" "$installed/uninstall.exe" /S </dev/null >/dev/null 2>&1
wait_for 30 bash -c "[ ! -e '$installed/tarnel.exe' ]" || fail "the uninstaller left tarnel.exe"
/usr/lib/wine/wineserver -w
left=$(find "$installed" 2>/dev/null || true)
[ -z "$left" ] || fail "the uninstaller left: $left"
[ -z "$(find "$profile" -name 'tarnel.lnk')" ] || fail "the uninstaller left the Start-menu entry"
[ -s "$journal" ] || fail "the uninstaller removed the user's journal"
echo "uninstalled silently; the journal stays. Screenshots: $shots"
