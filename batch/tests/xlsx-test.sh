#!/usr/bin/env bash
# tarnel-batch's .xlsx output read back by openpyxl: one sheet, the header bold and frozen, numbers
# as numeric cells, text as text; kept whole on a failed run; never on standard output.
#   xlsx-test.sh PATH_TO_TARNEL_BATCH [full|quick]   (quick: without the sheet of a million rows)
set -euo pipefail
batch=$1
size=${2:-full}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

printf '%s\n' 'name,length,width,height,net_mass,storage_term,stack_count,board_type' \
    '"Ящик ""Заря""","600,5",400,300,"12,5",2,8,0' 'bad,400,0,250,3,2,8,0' >"$folder/boxes.csv"
status=0
"$batch" "$folder/boxes.csv" -o "$folder/out.xlsx" 2>"$folder/err" || status=$?
[ "$status" = 1 ] || { echo "FAIL: status $status" >&2; cat "$folder/err" >&2; exit 1; }

/usr/bin/python3 - "$folder/out.xlsx" <<'PYTHON'
import sys
import openpyxl

sheet = openpyxl.load_workbook(sys.argv[1]).active
rows = list(sheet.iter_rows())
header = [cell.value for cell in rows[0]]
assert header[:2] == ["name", "length"] and header[-3:] == ["grade", "error", "notice"], header
assert all(cell.font.b for cell in rows[0]), "the header is bold"
assert sheet.freeze_panes == "A2", sheet.freeze_panes
values = [cell.value for cell in rows[1]]
types = [cell.data_type for cell in rows[1]]
assert values[0] == 'Ящик "Заря"' and types[0] == "s", values
assert values[1:8] == [600.5, 400, 300, 12.5, 2, 8, 0], values
assert all(t == "n" for t in types[1:13]), types
assert values[8] == 1587.99375 and values[13] == "Т-22", values
failed = [cell.value for cell in rows[2]]
assert failed[14] == "Floating point division by zero" and rows[2][14].data_type == "s", failed
assert failed[15] == "Размеры ящика должны быть больше нуля.", failed
assert sheet.column_dimensions["I"].width >= len("compression_force"), sheet.column_dimensions["I"].width
PYTHON

# The estimate's columns after the notice, numbers as numbers, empty where the row asks for nothing.
printf '%s\n' 'length,width,height,net_mass,storage_term,stack_count,board_type,pallet,load_height' \
    '400,300,250,3,2,,0,1200x800,1740' '400,300,250,3,2,8,0,,' >"$folder/pallet.csv"
"$batch" "$folder/pallet.csv" -o "$folder/pallet.xlsx" 2>"$folder/err"
/usr/bin/python3 - "$folder/pallet.xlsx" <<'PYTHON'
import sys
import openpyxl

rows = [[cell.value for cell in row] for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows()]
assert rows[0][-9:] == ["notice", "outer_length", "outer_width", "outer_height", "boxes_per_layer", "layers",
                        "boxes_per_pallet", "bct_estimate", "bct_margin"], rows[0]
assert rows[1][-8:] == [408, 308, 266, 6, 6, 36, 966, 3.55], rows[1]
assert rows[1][5] is None and rows[1][9] == 272.2275, rows[1]
assert rows[2][-8:] == [408, 308, 266, None, None, None, 966, 2.54], rows[2]
PYTHON
rm "$folder/pallet.csv" "$folder/pallet.xlsx"

# A failed run leaves the old workbook whole and no temporary file.
cp "$folder/out.xlsx" "$folder/before.xlsx"
printf 'length,width\n1,2\n' >"$folder/wrong.csv"
status=0
"$batch" "$folder/wrong.csv" -o "$folder/out.xlsx" 2>/dev/null || status=$?
[ "$status" = 2 ] || { echo "FAIL: a wrong header gave status $status" >&2; exit 1; }
cmp "$folder/out.xlsx" "$folder/before.xlsx"
[ "$(cd "$folder" && ls -A | sort | tr '\n' ' ')" = "before.xlsx boxes.csv err out.xlsx wrong.csv " ] ||
    { echo "FAIL: left behind: $(ls -A "$folder")" >&2; exit 1; }

# Never a workbook on standard output.
status=0
"$batch" --format xlsx "$folder/boxes.csv" >"$folder/stdout" 2>"$folder/err" || status=$?
[ "$status" = 2 ] && grep -q 'never to standard output' "$folder/err" && [ ! -s "$folder/stdout" ] ||
    { echo "FAIL: --format xlsx to standard output" >&2; exit 1; }
# What no cell holds whole (a NUL, more than 32,767 characters) makes its row an error that names
# why; the other rows are written.
{
    echo 'name,length,width,height,net_mass,storage_term,stack_count,board_type'
    echo 'first,400,300,250,3,2,8,0'
    printf 'nul\0inside,400,300,250,3,2,8,0\n'
    printf '%s,400,300,250,3,2,8,0\n' "$(head -c 40000 /dev/zero | tr '\0' 'x')"
    echo 'last,400,300,250,3,2,8,0'
} >"$folder/cells.csv"
status=0
"$batch" "$folder/cells.csv" -o "$folder/cells.xlsx" 2>"$folder/err" || status=$?
[ "$status" = 1 ] || { echo "FAIL: status $status for cells no sheet holds" >&2; cat "$folder/err" >&2; exit 1; }
/usr/bin/python3 - "$folder/cells.xlsx" <<'PYTHON'
import sys
import openpyxl

rows = [[cell.value for cell in row] for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows()]
assert len(rows) == 5, len(rows)
assert rows[1][0] == "first" and rows[1][14] is None, rows[1]
assert rows[2][0] is None and rows[2][14] == "line 3: a NUL character cannot be written to a workbook cell", rows[2]
assert rows[3][14] == "line 4: a field of more than 32767 characters cannot be written to a workbook cell", rows[3][14]
assert rows[3][13] == "Т-21", rows[3]
assert rows[4][0] == "last", rows[4]
PYTHON

# Numbers in the fewest digits that read back exactly, beyond the 16 that libxlsxwriter prints:
# echoed inputs and the computed results alike.
{
    echo 'length,width,height,net_mass,storage_term,stack_count,board_type'
    for mass in 0.30000000000000004 1.7976931348623157e308 5e-324 2.2250738585072014e-308 0.1 3 \
        123456789.12345679 9.999999999999999e22 12.5; do
        echo "600,400,300,$mass,0,8,0"
    done
} >"$folder/exact.csv"
"$batch" "$folder/exact.csv" -o "$folder/exact.xlsx" 2>/dev/null || true
/usr/bin/python3 - "$folder/exact.csv" "$folder/exact.xlsx" <<'PYTHON'
import re
import sys
import zipfile
import openpyxl

masses = [line.split(",")[3] for line in open(sys.argv[1]).read().splitlines()[1:]]
rows = list(openpyxl.load_workbook(sys.argv[2]).active.iter_rows(values_only=True))[1:]
assert [row[3] for row in rows] == [float(m) for m in masses], [row[3] for row in rows]

def digits(text):
    mantissa = re.split("[eE]", text)[0].lstrip("-").replace(".", "")
    return len(mantissa.strip("0"))

sheet = zipfile.ZipFile(sys.argv[2]).read("xl/worksheets/sheet1.xml").decode()
values = re.findall(r'<c r="[A-Z]+[0-9]+"><v>([^<]*)</v>', sheet)
assert len(values) > 9 * 7, len(values)
for text in values:
    assert digits(text) == digits(repr(float(text))), text
PYTHON

# SIGTERM mid-run: the workbook's working folder goes with the -o temporary file.
mkdir "$folder/tmp"
awk 'BEGIN { print "length,width,height,net_mass,storage_term,stack_count,board_type"
             for (k = 0; k < 200000; ++k) print "400,300,250,3,2,8,0" }' >"$folder/long.csv"
TMPDIR="$folder/tmp" "$batch" "$folder/long.csv" -o "$folder/long.xlsx" &
pid=$!
# Once its working folder is there, the run is writing the workbook: waited for however slow the
# machine, until it shows or the run ends.
while [ -z "$(ls -A "$folder/tmp")" ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.01
done
kill -TERM "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
[ -z "$(ls -A "$folder/tmp")" ] && ! ls "$folder"/long.xlsx.* >/dev/null 2>&1 ||
    { echo "FAIL: left behind after SIGTERM (status $status): $(ls -A "$folder/tmp" "$folder")" >&2; exit 1; }

# More rows than a sheet holds: status 2, a message naming the limit, the old workbook whole. Rows
# with an error, which write two cells rather than fourteen numbers, as quick as a row can be.
if [ "$size" = full ]; then
    awk 'BEGIN { print "length,width,height,net_mass,storage_term,stack_count,board_type"
                 for (k = 0; k < 1048576; ++k) print "x,,,,,," }' >"$folder/huge.csv"
    cp "$folder/out.xlsx" "$folder/before.xlsx"
    status=0
    "$batch" "$folder/huge.csv" -o "$folder/out.xlsx" 2>"$folder/err" || status=$?
    [ "$status" = 2 ] && grep -q 'line 1048577: a workbook sheet holds at most 1048575 data rows' "$folder/err" ||
        { echo "FAIL: status $status for a million rows: $(cat "$folder/err")" >&2; exit 1; }
    cmp "$folder/out.xlsx" "$folder/before.xlsx"
fi
echo "the workbook reads back as written"
