#!/bin/sh
# Draws the pictures of Resources/ as the viewer shows them, to look at after a change:
# the main page, the file list and the help box laid out at 1024 x 768 with the buttons at the
# layout's scales, each over a light and a dark backdrop, and every picture at its own size.
#
#   tools/resources/contact_sheet.sh OUT.png
set -eu

here=$(cd "$(dirname "$0")" && pwd)
res=$(cd "$here/../../Resources" && pwd)
out=${1:?usage: contact_sheet.sh OUT.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sheet="$work/sheet.svg"

# picture NAME X Y [SCALE]: the picture centred at (X, Y), y downwards.
picture() {
    size=$(identify -format '%w %h' "$res/$1")
    w=${size% *} h=${size#* }
    scale=${4:-1}
    printf '<image x="%s" y="%s" width="%s" height="%s" transform="translate(%s %s) scale(%s)" href="data:image/png;base64,%s"/>\n' \
        "$((-w / 2))" "$((-h / 2))" "$w" "$h" "$2" "$3" "$scale" "$(base64 -w0 "$res/$1")"
}

# text X Y SIZE TEXT: the system font's labels, white, as the viewer's labels are.
text() {
    printf '<text x="%s" y="%s" font-family="DejaVu Sans, WenQuanYi Micro Hei" font-size="%s" fill="#fff" text-anchor="middle">%s</text>\n' \
        "$1" "$2" "$3" "$4"
}

# bitmap_text X Y SCALE TEXT: TEXT in the bitmap font, centred at (X, Y), glyph by glyph as the
# 2D layer places them.
bitmap_text() {
    atlas="data:image/png;base64,$(base64 -w0 "$res/fonts/arial16.png")"
    awk -v text="$4" -v cx="$1" -v cy="$2" -v s="$3" -v atlas="$atlas" '
        /^font / { for (i = 2; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == "line") line = kv[2] } }
        /^glyph / {
            for (i = 2; i <= NF; ++i) { split($i, kv, "="); g[kv[1]] = kv[2] }
            c = g["code"]; gx[c] = g["x"]; gy[c] = g["y"]; gw[c] = g["width"]; gh[c] = g["height"]
            gl[c] = g["left"]; gt[c] = g["top"]; ga[c] = g["advance"]
        }
        END {
            n = length(text); width = 0
            for (i = 1; i <= n; ++i) { c = ord[substr(text, i, 1)]; width += ga[c] }
            printf "<g transform=\"translate(%f %f) scale(%f)\">\n", cx - width * s / 2, cy - line * s / 2, s
            pen = 0
            for (i = 1; i <= n; ++i) {
                c = ord[substr(text, i, 1)]
                if (gw[c] > 0)
                    printf "<svg x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" viewBox=\"%d %d %d %d\"><image width=\"256\" height=\"256\" href=\"%s\"/></svg>\n", pen + gl[c], gt[c], gw[c], gh[c], gx[c], gy[c], gw[c], gh[c], atlas
                pen += ga[c]
            }
            print "</g>"
        }
        BEGIN { for (i = 32; i < 127; ++i) ord[sprintf("%c", i)] = i }
    ' "$res/fonts/arial16.fnt"
}

# A light backdrop stands for a pale model filling the view, the dark one is the empty view.
backdrop() {
    if [ "$3" = light ]; then
        printf '<rect x="%s" y="%s" width="1024" height="768" fill="#e4e8ec"/>\n' "$1" "$2"
        printf '<ellipse cx="%s" cy="%s" rx="330" ry="250" fill="#ffffff"/>\n' "$(($1 + 512))" "$(($2 + 400))"
        printf '<rect x="%s" y="%s" width="1024" height="110" fill="#c9d2da"/>\n' "$1" "$(($2 + 658))"
    else
        printf '<rect x="%s" y="%s" width="1024" height="768" fill="#2e2e2e"/>\n' "$1" "$2"
    fi
}

# The main page, its top row placed from the right as the layout does.
main_page() {
    printf '<g transform="translate(%s %s)">\n' "$1" "$2"
    backdrop 0 0 "$3"
    picture Btn_Close_U.png 978 46
    picture Btn_Info_U.png 896 46
    picture "Btn_QRScan_U$4.png" 746 46
    picture Btn_File_U.png 46 46 0.8
    text 512 40 36 "bottle_jade2.vexm"
    picture Navi_circle_left.png 100 668
    picture Navi_circle_right.png 924 668
    bitmap_text 512 384 2 "Couldn't resolve host(6): http://example.org/a.vexm"
    printf '</g>\n'
}

# The file list: Back, Load and Delete along the top, the page buttons at the sides, two rows
# of four cells.
file_page() {
    printf '<g transform="translate(%s %s)">\n' "$1" "$2"
    backdrop 0 0 "$3"
    picture Btn_Back.png 46 46 0.75
    picture "Btn_Load_U$4.png" 432 50 0.7
    picture "Btn_Delete_D$4.png" 622 50 0.7
    text 870 44 48 "1/2"
    picture Btn_Backward_U.png 42 448
    picture Btn_Forward_U.png 982 448
    i=0
    for icon in pcd_file_icon.png wrong_file.png OV_title.png pcd_file_icon.png \
        wrong_file.png OV_title.png pcd_file_icon.png wrong_file.png; do
        x=$((182 + (i % 4) * 220)) y=$((200 + (i / 4) * 210))
        case $icon in
            OV_title.png) picture "$icon" "$x" "$y" 0.195 ;;
            *) picture "$icon" "$x" "$y" ;;
        esac
        text "$x" $((y + 112)) 24 "model_$i.vexm"
        i=$((i + 1))
    done
    picture icon_frame.png 402 200
    printf '</g>\n'
}

help_box() {
    printf '<g transform="translate(%s %s)">\n' "$1" "$2"
    backdrop 0 0 "$3"
    picture MsgBox_BK.png 512 384
    picture Btn_CloseMsg_U.png 764 192 1.2
    y=274
    for line in "Tips:" "1.VEXM file: Touch and drag to rotate" "object. Two fingers to zoom in/out object" \
        "2.KWB file: Touch the lower left circle" "and drag to move forward/backward ..."; do
        printf '<text x="262" y="%s" font-family="DejaVu Sans" font-size="24" fill="#fff">%s</text>\n' "$y" "$line"
        y=$((y + 30))
    done
    printf '</g>\n'
}

# Every picture at its own size, on both backdrops.
all_pictures() {
    printf '<g transform="translate(%s %s)">\n' "$1" "$2"
    printf '<rect width="1024" height="1600" fill="%s"/>\n' "$3"
    x=20 y=20 row=0
    for file in "$res"/*.png "$res/fonts/arial16.png"; do
        name=${file#"$res/"}
        [ "$name" = OV_title.png ] && continue
        size=$(identify -format '%w %h' "$file")
        w=${size% *} h=${size#* }
        if [ $((x + w)) -gt 1004 ]; then
            x=20 y=$((y + row + 16)) row=0
        fi
        picture "$name" $((x + w / 2)) $((y + h / 2))
        x=$((x + w + 16))
        [ "$h" -gt "$row" ] && row=$h
    done
    printf '</g>\n'
}

{
    echo '<svg xmlns="http://www.w3.org/2000/svg" width="2048" height="3904">'
    main_page 0 0 light ''
    main_page 1024 0 dark _cht
    file_page 0 768 dark ''
    file_page 1024 768 light _chs
    help_box 0 1536 dark ''
    printf '<g transform="translate(1024 1536)">%s</g>\n' "$(picture OV_title.png 512 384)"
    all_pictures 0 2304 '#e4e8ec'
    all_pictures 1024 2304 '#2e2e2e'
    echo '</svg>'
} > "$sheet"
rsvg-convert --format=png -o "$out" "$sheet"
