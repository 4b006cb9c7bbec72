#!/bin/sh
# Remakes the viewer's pictures in Resources/ from the sources beside this script, and the
# bitmap font when its maker has been built (see README.md). Needs rsvg-convert, and the
# DejaVu and WenQuanYi Micro Hei faces installed for fontconfig.
#
#   tools/resources/render.sh [BUILD_FOLDER]
#
# Sizes are design units of the 1024 x 768 layout; the layout scales some buttons (see
# README.md), so their pictures are drawn larger by that factor.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/Resources"
build=${1:-"$root/build/resources"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/fonts"

# The palette: a dark slate for ordinary buttons, one blue for the main actions and for
# selection, one red for deleting; ink is white. Pressed (and, where the layout uses the
# pressed picture for it, disabled) buttons are darker, flatter and sit lower.
# tone TONE STATE: the fill of a button of that tone in state U (up) or D (down).
tone() {
    case $1-$2 in
        slate-U) echo '#263646' ;;
        slate-D) echo '#121b24' ;;
        blue-U) echo '#2c7be5' ;;
        blue-D) echo '#1a4f96' ;;
        red-U) echo '#d0473f' ;;
        red-D) echo '#8a2b26' ;;
    esac
}

latin='DejaVu Sans'
chinese='WenQuanYi Micro Hei'

# pictogram NAME X Y SIZE: a pictogram of pictograms/ placed in a square.
pictogram() {
    sed "1s|<svg |<svg x=\"$2\" y=\"$3\" width=\"$4\" height=\"$4\" |" "$here/pictograms/$1.svg"
}

# label SIZE X Y LANGUAGE TEXT: text centred on X with its baseline at Y, in the ink colour.
label() {
    case $4 in
        en) face=$latin weight=bold stroke=0 ;;
        # The Chinese face has no bold; a hairline of ink gives it the Latin words' weight.
        *) face=$chinese weight=normal stroke=0.9 ;;
    esac
    printf '<text x="%s" y="%s" font-family="%s" font-weight="%s" font-size="%s" fill="#fff" stroke="#fff" stroke-width="%s" text-anchor="middle">%s</text>\n' \
        "$2" "$3" "$face" "$weight" "$1" "$stroke" "$5"
}

# button NAME STATE WIDTH HEIGHT TONE X Y W H R, content on standard input.
# The shape is the rounded rectangle X Y W H with corner radius R inside the picture; a radius
# of half the height makes a pill, of half a square's side a disc. The state is U (up) or D
# (down).
button() {
    name=$1 state=$2 width=$3 height=$4 fill=$(tone "$5" "$2")
    shift 5
    if [ "$state" = U ]; then
        shadow='<feOffset dy="2"/><feGaussianBlur stdDeviation="2.2"/>'
        shadow_opacity=0.55 rim_opacity=0.9 ink='' content_opacity=1
    else
        shadow='<feGaussianBlur stdDeviation="1"/>'
        shadow_opacity=0.45 rim_opacity=0.45 ink='transform="translate(0 2)"' content_opacity=0.72
    fi
    {
        cat <<EOF
<svg xmlns="http://www.w3.org/2000/svg" width="$width" height="$height" viewBox="0 0 $width $height">
<defs>
  <filter id="shadow" x="-20%" y="-20%" width="140%" height="140%">
    <feFlood flood-color="#000" flood-opacity="$shadow_opacity"/>
    <feComposite in2="SourceAlpha" operator="in"/>
    $shadow
    <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
  </filter>
</defs>
<g filter="url(#shadow)">
  <rect x="$1" y="$2" width="$3" height="$4" rx="$5" fill="$fill" fill-opacity="0.94"
        stroke="#fff" stroke-opacity="$rim_opacity" stroke-width="2.5"/>
</g>
<g $ink opacity="$content_opacity">
EOF
        cat
        echo '</g></svg>'
    } > "$work/$name.svg"
    render "$work/$name.svg" "$name"
}

# render SOURCE NAME: an SVG file to Resources/NAME.png.
render() {
    rsvg-convert --format=png -o "$out/$2.png" "$1"
}

# Round buttons with a pictogram: NAME TONE PICTURE_SIZE PICTOGRAM. The disc leaves room for
# the shadow below it.
round_button() {
    size=$3
    r=$(((size - 8) / 2))
    for state in U D; do
        pictogram "$4" $((size / 2 - r * 7 / 10)) $((size / 2 - 1 - r * 7 / 10)) $((r * 7 / 5)) |
            button "$1_$state" $state "$size" "$size" "$2" 4 3 $((2 * r)) $((2 * r)) $r
    done
}

# Top row, shown at scale 1: 72 units high.
round_button Btn_Close slate 72 close
round_button Btn_Info slate 72 info
round_button Btn_Url slate 72 link
# The File button is shown at 0.8, the help box's close button at 1.2.
round_button Btn_File slate 90 folder
round_button Btn_CloseMsg slate 56 close

# Back is one picture for both states, shown at 0.75.
pictogram back 20 18 56 | button Btn_Back U 96 96 slate 4 3 88 88 44

# Page buttons at the sides of the file list, shown at scale 1; the pressed picture is also the
# disabled one.
for state in U D; do
    pictogram chevron_right 2 34 56 | button Btn_Forward_$state $state 64 128 slate 6 4 52 116 26
    pictogram chevron_left 6 34 56 | button Btn_Backward_$state $state 64 128 slate 6 4 52 116 26
done

# Buttons with words, in English, traditional and simplified Chinese. The QR-scan button sits
# in the top row at scale 1; Load and Delete are shown at 0.7, and their pressed picture is
# also the disabled one.
for language in en cht chs; do
    case $language in
        en) suffix='' qr='QR Scan' load='Load' delete='Delete' size=24 big=34 ;;
        cht) suffix=_cht qr='QR掃描' load='載入' delete='刪除' size=26 big=38 ;;
        chs) suffix=_chs qr='QR扫描' load='载入' delete='删除' size=26 big=38 ;;
    esac
    for state in U D; do
        { pictogram qr 19 16 36; label "$size" 128 $((35 + size * 7 / 20)) $language "$qr"; } |
            button "Btn_QRScan_$state$suffix" $state 208 72 blue 4 3 200 64 32
        { pictogram load 28 27 44; label "$big" 150 $((49 + big * 7 / 20)) $language "$load"; } |
            button "Btn_Load_$state$suffix" $state 240 100 blue 6 4 228 88 44
        { pictogram trash 28 27 44; label "$big" 150 $((49 + big * 7 / 20)) $language "$delete"; } |
            button "Btn_Delete_$state$suffix" $state 240 100 red 6 4 228 88 44
    done
done

# Pictures drawn whole.
for name in OV_title MsgBox_BK icon_frame pcd_file_icon wrong_file Navi_circle_left \
    Navi_circle_right; do
    render "$here/$name.svg" "$name"
done

# The bitmap font, from DejaVu Sans at 16 pixels; the file keeps the name the viewer asks for.
maker="$build/tools/make_bitmap_font"
if [ -x "$maker" ]; then
    "$maker" "$(fc-match -f '%{file}' 'DejaVu Sans:style=Book')" 16 "$out/fonts/arial16.fnt"
else
    echo "render.sh: $maker is not built; the font was left as it is" >&2
    echo "  cmake --build $build --target make_bitmap_font" >&2
fi
