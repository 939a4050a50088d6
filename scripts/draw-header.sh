#!/usr/bin/env bash
# Draws the window's header picture: the title block of GOST 9142-90, black on white, 429 x 174.
# Needs ImageMagick and fonts-liberation; the result is committed, so building does not run this.
set -euo pipefail
cd "$(dirname "$0")/.."

fonts=/usr/share/fonts/truetype/liberation
out=window/images/header.jpg

convert -size 429x174 xc:white -fill black \
    -font "$fonts/LiberationSerif-Regular.ttf" -pointsize 15 \
    -gravity northeast -annotate +14+10 'ГОСТ 9142-90' \
    -gravity north -pointsize 13 -annotate +0+38 'М Е Ж Г О С У Д А Р С Т В Е Н Н Ы Й    С Т А Н Д А Р Т' \
    -stroke black -strokewidth 2 -draw 'line 14,62 415,62' -stroke none \
    -font "$fonts/LiberationSerif-Bold.ttf" -pointsize 18 \
    -annotate +0+78 'ЯЩИКИ ИЗ ГОФРИРОВАННОГО КАРТОНА' \
    -font "$fonts/LiberationSerif-Regular.ttf" -pointsize 14 \
    -annotate +0+112 'Общие технические условия' \
    -pointsize 11 -annotate +0+140 'Boxes of corrugated fibreboard. General technical conditions' \
    -colorspace Gray -strip -interlace none -quality 90 "jpeg:$out"
identify "$out"
