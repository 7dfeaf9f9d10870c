#!/bin/sh
# Smoke test of the real program on a virtual X display: start it with the shipped
# pictures, press "Start", grab the screen and check that the globe's centre shows the
# globe and a corner shows the background. Then drag the globe with the mouse, press
# "Start" again, and check that the dragged view differs from the default one and that
# "Start" draws exactly what the drag left on screen. Last, raise the background and texture
# windows over the view, press "Start", and check that the view is in front of them again.
# Usage: smoke_test.sh <path of terrella>. Exit 77 (skipped) when the tools are missing.
set -eu

program=$1

if [ "${2:-}" != "--inside" ]; then
    for tool in xvfb-run xauth xdotool import convert; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
    done
    exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$program" --inside
fi

pictures=$(dirname "$program")
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# "r,g,b" of one pixel of a picture file.
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# No sample server: the program loads the pictures beside it. The real windows, even when
# the test run asks every other Qt program for the offscreen platform.
QT_QPA_PLATFORM=xcb TERRELLA_SAMPLE_BASE= "$program" &
pid=$!

panel=$(timeout 60 xdotool search --sync --onlyvisible --name '^Control Panel$' | head -n 1)
[ -n "$panel" ] || { echo "FAIL: the control panel did not appear"; exit 1; }
sleep 1

# The view window sits at the screen's top-left with its picture at window pixel (1, 1).
centre_x=659 centre_y=403 corner_x=1023 corner_y=767
import -window root "$work/before.png"
before=$(pixel "$work/before.png" $centre_x $centre_y)
[ "$before" = "255,255,255" ] || { echo "FAIL: the view is not white before Start ($before)"; exit 1; }

eval "$(xdotool getwindowgeometry --shell "$panel")"
xdotool mousemove $((X + 157 + 58)) $((Y + 175 + 10)) click 1

background_centre=$(pixel "$pictures/Conus.bmp" 658 402)
background_corner=$(pixel "$pictures/Conus.bmp" 1022 766)
tries=0
while :; do
    sleep 0.5
    import -window root "$work/after.png"
    centre=$(pixel "$work/after.png" $centre_x $centre_y)
    if [ "$centre" != "255,255,255" ] && [ "$centre" != "$background_centre" ]; then break; fi
    tries=$((tries + 1))
    [ $tries -lt 60 ] || { echo "FAIL: no globe at the centre after 30 s ($centre)"; exit 1; }
done
corner=$(pixel "$work/after.png" $corner_x $corner_y)
[ "$corner" = "$background_corner" ] || { echo "FAIL: corner $corner, background $background_corner"; exit 1; }
echo "globe at the centre ($centre), background in the corner ($corner)"

# The part of the view right of the panel, which stays on top and looks different when it
# is not the active window.
view_part() {
    convert "$1" -crop 714x760+305+4 +repage "$2"
}
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}
# The screen as NAME.png, the view's part of it as NAME_view.png.
shoot() {
    import -window root "$work/$1.png"
    view_part "$work/$1.png" "$work/$1_view.png"
}
# "Start" pressed, the pointer moved off the windows, the pass given time, the screen shot.
start_and_shoot() {
    xdotool mousemove $((X + 157 + 58)) $((Y + 175 + 10)) click 1
    xdotool mousemove 1270 1010
    sleep 3
    shoot "$1"
}

# Drag the globe right and up in small steps, as a hand would; then the pointer goes where
# it opens no tooltip.
xdotool mousemove 600 400 mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((600 + step * 8)) $((400 - step * 4))
    sleep 0.05
done
xdotool mouseup 1
xdotool mousemove 1270 1010
sleep 1
view_part "$work/after.png" "$work/default_view.png"
shoot dragged
moved=$(differing "$work/default_view.png" "$work/dragged_view.png")
[ "$moved" != 0 ] || { echo "FAIL: dragging the globe changed nothing"; exit 1; }

start_and_shoot started
changed=$(differing "$work/dragged_view.png" "$work/started_view.png")
[ "$changed" = 0 ] || { echo "FAIL: Start after the drag changed $changed pixels"; exit 1; }
echo "the drag changed $moved pixels; Start after it changed none"

# The picture windows raised over the view, as a user does to load a picture.
for name in '^Background$' '^Texture$'; do
    window=$(xdotool search --onlyvisible --name "$name" | head -n 1)
    [ -n "$window" ] || { echo "FAIL: no window named $name"; exit 1; }
    xdotool windowraise "$window"
done
sleep 1
shoot covered
covered=$(differing "$work/started_view.png" "$work/covered_view.png")
[ "$covered" != 0 ] || { echo "FAIL: the raised picture windows cover nothing of the view"; exit 1; }

start_and_shoot in_front
hidden=$(differing "$work/started_view.png" "$work/in_front_view.png")
[ "$hidden" = 0 ] || { echo "FAIL: after Start, $hidden pixels of the view are still covered"; exit 1; }
echo "the raised picture windows covered $covered pixels; Start brought the view in front of them"
