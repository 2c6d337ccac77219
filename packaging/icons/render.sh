#!/bin/sh
# Renders the committed PNG icons from vivelta.svg; run it after changing the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin); ImageMagick alone cannot read SVG without it.
set -eu
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" vivelta.svg -o "vivelta-$size.png"
done
