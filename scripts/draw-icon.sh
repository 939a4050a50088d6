#!/usr/bin/env bash
# Renders the application icon from its SVG source: PNGs at the sizes the desktop and Windows use,
# and a Windows .ico holding the same five images. Needs librsvg2-bin and ImageMagick; the results
# are committed, so building does not run this.
set -euo pipefail
cd "$(dirname "$0")/../window/icons"

pngs=()
for size in 16 24 32 48 256; do
    rsvg-convert -w "$size" -h "$size" tarnel.svg -o "tarnel-$size.png"
    pngs+=("tarnel-$size.png")
done
convert "${pngs[@]}" tarnel.ico
identify tarnel.ico
