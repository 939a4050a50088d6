#!/usr/bin/env bash
# A manual page renders, and groff has nothing to say about it.
#   check-man-page.sh PAGE
set -euo pipefail
page=$1
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$page: $warnings" >&2
    exit 1
fi
grep -q "SYNOPSIS" <<<"$(LC_ALL=C.UTF-8 man -l "$page")"
