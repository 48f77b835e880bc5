#!/usr/bin/env bash
# Draws the program's icon and the decorative strip into app/res/ with ImageMagick.
# The results are committed, so a build does not need ImageMagick.
set -euo pipefail

res="$(cd "$(dirname "$0")/.." && pwd)/app/res"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

ink='#6B3F00'    # outline
body='#F2B800'   # the drum's side
top='#FFEF7A'    # its lid
mark='#D01818'   # the red "1"

# 32×32: an infobase drum with bands and a red "1" on its side.
convert -size 32x32 xc:none -stroke "$ink" -strokewidth 1 \
  -fill "$body" -draw "ellipse 15.5,25.5 12,4.5 0,360" \
  -stroke none -draw "rectangle 3.5,7 27.5,25.5" -fill '#FFD84A' -draw "rectangle 6,9 9,27" \
  -stroke "$ink" -draw "line 3.5,7 3.5,25.5" -draw "line 27.5,7 27.5,25.5" \
  -fill none -stroke '#B07800' -draw "ellipse 15.5,13 12,4.5 0,180" -draw "ellipse 15.5,19.25 12,4.5 0,180" \
  -fill "$top" -stroke "$ink" -draw "ellipse 15.5,7 12,4.5 0,360" \
  -fill "$mark" -stroke '#700000' -draw "polygon 13,14 17,12 19,12 19,26 16,26 16,16 13,17" \
  "$work/icon32.png"

# 16×16: drawn on its own grid, without the bands, so that it stays readable.
convert -size 16x16 xc:none -stroke "$ink" -strokewidth 1 \
  -fill "$body" -draw "ellipse 7.5,12.5 6.5,2.5 0,360" \
  -stroke none -draw "rectangle 1,3.5 14,12.5" \
  -stroke "$ink" -draw "line 1,3.5 1,12.5" -draw "line 14,3.5 14,12.5" \
  -fill "$top" -draw "ellipse 7.5,3.5 6.5,2.5 0,360" \
  -fill "$mark" -stroke none -draw "polygon 6,8 8.5,6.5 10,6.5 10,14 8,14 8,9 6,9.5" \
  "$work/icon16.png"

# 16 colours each (4-bit entries); a clear-cut alpha becomes the icon's transparency mask.
convert \( "$work/icon32.png" -channel A -threshold 50% +channel +dither -colors 16 \) \
        \( "$work/icon16.png" -channel A -threshold 50% +channel +dither -colors 16 \) \
        "$res/bdadmin81.ico"

# The strip, 104×492: yellow into orange, soft light diagonal stripes and a few faint rounds.
stripes=()
for k in $(seq -120 34 620); do stripes+=(-draw "line -10,$((k + 10)) 114,$((k - 114))"); done
convert -size 104x492 gradient:'#FFE650-#F59A18' "$work/base.png"
# Transparent white, not transparent black, so that the blur does not darken the stripes.
convert -size 104x492 xc:'rgba(255,255,255,0)' -stroke 'rgba(255,255,255,0.26)' -strokewidth 9 "${stripes[@]}" \
  -channel RGBA -blur 0x3 "$work/stripes.png"
convert -size 104x492 xc:'rgba(255,248,200,0)' -fill 'rgba(255,248,200,0.35)' -stroke none \
  -draw "circle 28,80 28,126" -draw "circle 86,236 86,270" -draw "circle 18,392 18,436" \
  -channel RGBA -blur 0x8 "$work/rounds.png"
convert "$work/base.png" "$work/stripes.png" -composite "$work/rounds.png" -composite \
  -strip -quality 90 "$res/strip.jpg"

echo "wrote $res/bdadmin81.ico and $res/strip.jpg"
