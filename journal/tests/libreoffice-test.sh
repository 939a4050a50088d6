#!/usr/bin/env bash
# tarnel-batch's CSV output and the journal's exports read back through LibreOffice Calc with its
# default import (Tab, Comma and Semicolon ticked): the same columns and cells as written, and the
# journal's workbook with a date-time cell and columns as wide as their contents. Skipped (status
# 77) only where soffice is not installed; the test command installs it.
#   libreoffice-test.sh PATH_TO_TARNEL_BATCH PATH_TO_JOURNAL_EXPORT_SAMPLES
set -euo pipefail
batch=$1
samples=$2
soffice=$(command -v soffice || true)
if [ -z "$soffice" ]; then
    echo "soffice is not installed: skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(dirname "$0")

"$samples" "$work"
# A ';' list with decimal commas, and a ',' one with quoted decimal commas, names that hold each
# separator, a quote and a formula, and results with notices.
printf 'name;length;width;height;net_mass;storage_term;stack_count;board_type\r\n%s\r\n%s\r\n%s\r\n' \
    'Ящик "Заря", большой;600,5;400;300;12,5;2;10;0' '"a;b";441;455;1364,303090368498;16;2;35;1' \
    '=1+1;400;300;250;50;2;1;0' >"$work/in-semicolon.csv"
printf 'name,length,width,height,net_mass,storage_term,stack_count,board_type\n%s\n%s\n%s\n' \
    '"Ящик ""Заря""",400,300,250,"2,5",2,8,0' '"tab	in",441,455,300,16,2,35,1' \
    '"a;b",400,300,250,3,2,0,0' >"$work/in-comma.csv"
printf 'name,length,width,height,net_mass,storage_term,stack_count,board_type\n%s\n%s\n' \
    'a;b,400,300,250,2.5,2,8,0' '"c,d",441,455,300,16,2,35,1' >"$work/in-point.csv"
tr ',' '\t' <"$work/in-point.csv" >"$work/in-tab.csv"
# Status 1 is a row with an error, which is written as any other.
calculate() { "$batch" "$@" 2>/dev/null || [ $? -eq 1 ]; }
calculate "$work/in-semicolon.csv" -o "$work/batch-comma-semicolon.csv"
calculate "$work/in-comma.csv" -o "$work/batch-comma-comma.csv"
calculate "$work/in-point.csv" -o "$work/batch-point.csv"
calculate --decimal-mark , "$work/in-tab.csv" -o "$work/batch-comma-tab.csv"
rm "$work"/in-*.csv
# Debian's Python, which python3-openpyxl serves.
/usr/bin/python3 "$here/libreoffice_cells.py" "$soffice" "$work"
