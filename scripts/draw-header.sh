#!/usr/bin/env bash
# Draws the window's header picture, the title block of GOST 9142-90 in black on white, at the size
# it is shown (548 x 138) and at twice that for screens scaled by 2 or more, so that neither is
# stretched. Needs ImageMagick and fonts-liberation; the results are committed, so building does not
# run this. The picture is drawn through a JPEG of quality 90, whose pixels it keeps, and stored as a
# PNG: Qt reads PNG itself, where a JPEG needs its image plugin and libjpeg at every start.
set -euo pipefail
cd "$(dirname "$0")/.."

fonts=/usr/share/fonts/truetype/liberation

draw() { # draw SCALE FILE
    local s=$1 out=$2 jpeg
    jpeg=$(mktemp --suffix=.jpg)
    convert -size $((548 * s))x$((138 * s)) xc:white -fill black \
        -font "$fonts/LiberationSerif-Regular.ttf" -pointsize $((15 * s)) \
        -gravity northeast -annotate +$((16 * s))+$((8 * s)) 'ГОСТ 9142-90' \
        -gravity north -pointsize $((13 * s)) \
        -annotate +0+$((30 * s)) 'М Е Ж Г О С У Д А Р С Т В Е Н Н Ы Й    С Т А Н Д А Р Т' \
        -stroke black -strokewidth $((2 * s)) -draw "line $((16 * s)),$((52 * s)) $((532 * s)),$((52 * s))" \
        -stroke none -font "$fonts/LiberationSerif-Bold.ttf" -pointsize $((19 * s)) \
        -annotate +0+$((60 * s)) 'ЯЩИКИ ИЗ ГОФРИРОВАННОГО КАРТОНА' \
        -font "$fonts/LiberationSerif-Regular.ttf" -pointsize $((14 * s)) \
        -annotate +0+$((88 * s)) 'Общие технические условия' \
        -pointsize $((11 * s)) -annotate +0+$((112 * s)) 'Boxes of corrugated fibreboard. General technical conditions' \
        -colorspace Gray -strip -interlace none -quality 90 "jpeg:$jpeg"
    # Decoded as Qt's JPEG reader decodes it (the accurate integer transform).
    convert -define jpeg:dct-method=islow "$jpeg" -strip -define png:color-type=0 -define png:bit-depth=8 \
        -define png:compression-level=9 "png:$out"
    rm -f "$jpeg"
    identify "$out"
}
draw 1 window/images/header.png
draw 2 window/images/header@2x.png
