#!/usr/bin/env bash
# Writes res/quillox.ico: a quill over three pixel blocks, as one icon group
# with a 16x16 and a 32x32 image of 16 colours (the 32x32 one is the 16x16
# picture at twice the size). Run it again after changing the picture.
set -euo pipefail
out=${1:-"$(dirname "$0")/../res/quillox.ico"}

# One character per pixel: a hex digit is a colour of the palette below,
# "." is transparent. Top row first.
picture=(
    "............0000"
    "..........00FFF0"
    ".........0FFFE70"
    "........0FFFE770"
    ".......0FFFE7700"
    "......0FFFE7770."
    ".....0FFFE7770.."
    "....0FFFE7770..."
    "...0FFFE7770...."
    "...0FFE7770....."
    "...08FE770......"
    "..0880000......."
    "..080..99.AA.CC."
    ".080...99.AA.CC."
    ".00............."
    "0..............."
)
# The 16 standard colours as blue, green, red.
palette=(000000 000080 008000 008080 800000 800080 808000 C0C0C0
         808080 0000FF 00FF00 00FFFF FF0000 FF00FF FFFF00 FFFFFF)

for row in "${picture[@]}"; do
    if [ ${#row} -ne 16 ]; then
        echo "make-icon: row '$row' is not 16 pixels wide" >&2
        exit 1
    fi
done

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
byte() { printf "\\x$(printf %02x "$1")"; }

# Pixel (x, y) of the image at `scale` times the picture's size.
pixel() {
    local row=${picture[$(($2 / $3))]}
    printf %s "${row:$(($1 / $3)):1}"
}

image_size() {
    local n=$1
    echo $((40 + 64 + n * n / 2 + n * ((n / 8 + 3) / 4 * 4)))
}

image() {
    local n=$1 scale=$(($1 / 16)) x y c hi lo bits mask_row
    # BITMAPINFOHEADER: the height counts the colour and the mask bitmaps.
    le32 40; le32 "$n"; le32 $((n * 2)); le16 1; le16 4; le32 0
    le32 $((n * n / 2 + n * ((n / 8 + 3) / 4 * 4))); le32 0; le32 0; le32 16; le32 0
    for c in "${palette[@]}"; do
        printf "\\x${c:0:2}\\x${c:2:2}\\x${c:4:2}\\x00"
    done
    # Colour bitmap, bottom row first, two pixels a byte.
    for ((y = n - 1; y >= 0; y--)); do
        for ((x = 0; x < n; x += 2)); do
            hi=$(pixel $x $y $scale); lo=$(pixel $((x + 1)) $y $scale)
            [ "$hi" = . ] && hi=0
            [ "$lo" = . ] && lo=0
            byte $((16#$hi * 16 + 16#$lo))
        done
    done
    # Mask, bottom row first, one bit a pixel (set = transparent), rows
    # padded to 4 bytes.
    for ((y = n - 1; y >= 0; y--)); do
        mask_row=0
        for ((x = 0; x < n; x += 8)); do
            bits=0
            for ((c = 0; c < 8; c++)); do
                [ "$(pixel $((x + c)) $y $scale)" = . ] && bits=$((bits | 128 >> c))
            done
            byte $bits
            mask_row=$((mask_row + 1))
        done
        while [ $((mask_row % 4)) -ne 0 ]; do byte 0; mask_row=$((mask_row + 1)); done
    done
}

{
    # ICONDIR and one ICONDIRENTRY per image.
    le16 0; le16 1; le16 2
    offset=$((6 + 2 * 16))
    for n in 16 32; do
        byte $n; byte $n; byte 16; byte 0; le16 1; le16 4
        le32 "$(image_size $n)"; le32 $offset
        offset=$((offset + $(image_size $n)))
    done
    image 16
    image 32
} >"$out"
