#!/usr/bin/env bash
# tarnel-batch's .xlsx output read back by openpyxl: one sheet, the header bold and frozen, numbers
# as numeric cells, text as text; kept whole on a failed run; never on standard output.
#   xlsx-test.sh PATH_TO_TARNEL_BATCH
set -euo pipefail
batch=$1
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
echo "the workbook reads back as written"
