#!/usr/bin/env bash
# Renders the application icon from its SVG source: PNGs at the sizes the desktop and the window's
# title bar use, and a Windows .ico holding five of them. Needs librsvg2-bin and ImageMagick; the
# results are committed, so building does not run this.
set -euo pipefail
cd "$(dirname "$0")/../window/icons"

for size in 16 24 32 48 64 256; do
    rsvg-convert -w "$size" -h "$size" tarnel.svg -o "tarnel-$size.png"
done
convert tarnel-{16,24,32,48,256}.png tarnel.ico
identify tarnel.ico
