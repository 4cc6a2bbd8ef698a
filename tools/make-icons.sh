#!/usr/bin/env bash
# Draws the program's icon with ImageMagick and writes icons/32x32.png, icons/128x128.png, icons/icon.ico
# (16, 24, 32, 48, 64, 128 and 256 pixels) and the same sizes as icons/hicolor/<size>x<size>.png, which the install
# puts in the hicolor icon theme. The committed icons were made with this script; run it again only to
# change the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# 512 × 512 master: an orange rounded square (site safety orange), a white file sheet with a folded corner, a
# dark "P" on the sheet, and a black-and-yellow hazard band along the bottom.
convert -size 512x512 xc:none \
  -fill '#e8731c' -draw 'roundrectangle 16,16 496,496 96,96' \
  -fill white -draw 'polygon 136,72 316,72 388,144 388,400 136,400' \
  -fill '#f4b98c' -draw 'polygon 316,72 316,144 388,144' \
  -font "$font" -pointsize 280 -fill '#1f2a44' -gravity center -annotate +0-10 'P' \
  "$tmp/base.png"
convert -size 512x512 xc:none -fill '#1f2a44' -draw 'rectangle 16,420 496,480' \
  \( -size 512x60 pattern:leftshingle -fill '#f6c90e' -opaque black \) -geometry +0+420 -composite \
  "$tmp/band.png" 2>/dev/null || convert -size 512x512 xc:none -fill '#1f2a44' -draw 'rectangle 16,420 496,480' "$tmp/band.png"
convert "$tmp/base.png" "$tmp/band.png" -composite \
  \( -size 512x512 xc:none -fill white -draw 'roundrectangle 16,16 496,496 96,96' \) -compose DstIn -composite \
  "$tmp/master.png"

for s in 16 24 32 48 64 128 256; do
  convert "$tmp/master.png" -filter Lanczos -resize ${s}x${s} -define png:color-type=6 -define png:bit-depth=8 \
    -define png:exclude-chunks=date,time "PNG32:$tmp/$s.png"
done
mkdir -p icons/hicolor
for s in 16 24 32 48 64 128 256; do cp "$tmp/$s.png" "icons/hicolor/${s}x${s}.png"; done
cp "$tmp/32.png" icons/32x32.png
cp "$tmp/128.png" icons/128x128.png
convert "$tmp"/16.png "$tmp"/24.png "$tmp"/32.png "$tmp"/48.png "$tmp"/64.png "$tmp"/128.png "$tmp"/256.png icons/icon.ico
echo "icons written: $(ls icons)"
