#!/bin/sh
# The real program on a virtual X display, driven by real input (xdotool): the pointer, the
# wheel and the keyboard go through the X server, so a widget covering the view, a shortcut
# or a focus fault shows. Each step waits for the state it expects, with a deadline, and
# reads the panel's fields through the clipboard; a picture on screen is held to
# terrella-render's picture of the texts the fields show.
#
#  1. "Start" with a field changed draws that field's view.
#  2. A drag turns the globe; Shift-drag and middle-drag move the light; the wheel zooms;
#     the arrow keys and Shift+arrows step; each time the fields follow and the view is
#     their picture. A field changed after the drag, "Start" draws the new view.
#  3. The context menu's items act: "Show overlays", "Show coverage", "Light from the Sun
#     now", "Save view…"; Ctrl+S saves a file.
#  4. The picture windows raised over the view: "Start" brings the view in front again.
#  5. Ctrl+click opens the inspector, which names the pixel; so do "Inspect pixel" and a
#     click.
# Usage: smoke_test.sh <path of terrella> <path of terrella-render>. Exit 77 (skipped) when
# the tools are missing.
set -eu

program=$1
render=$2

if [ "${3:-}" != "--inside" ]; then
    for tool in xvfb-run xauth xdotool xclip import convert compare; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
    done
    exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$program" "$render" --inside
fi

pictures=$(dirname "$program")
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# Runs the command until it succeeds, at most $1 seconds.
wait_for() {
    deadline=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# "r,g,b" of one pixel of a picture file.
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

window_named() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
shown_window() {
    [ -n "$(window_named "$1")" ]
}

# The part of the view right of the panel, which stays on top. The view window sits at the
# screen's top-left with its picture at window pixel (1, 1).
view_part() {
    convert "$1" -crop 714x760+305+4 +repage "$2"
}
# The screen as NAME.png, the view's part of it as NAME_view.png.
shoot() {
    import -window root "$work/$1.png"
    view_part "$work/$1.png" "$work/$1_view.png"
}

# No sample server: the program loads the pictures beside it. The real windows, even when
# the test run asks every other Qt program for the offscreen platform. A home of its own,
# where the save dialog starts.
export HOME="$work/home"
mkdir -p "$HOME/Pictures"
QT_QPA_PLATFORM=xcb TERRELLA_SAMPLE_BASE= "$program" &
pid=$!

panel=$(timeout 60 xdotool search --sync --onlyvisible --name '^Control Panel$' | head -n 1)
[ -n "$panel" ] || fail "the control panel did not appear"
eval "$(xdotool getwindowgeometry --shell "$panel")"
panel_x=$X panel_y=$Y

centre_x=659 centre_y=403 corner_x=1023 corner_y=767
view_is_white() {
    import -window root "$work/before.png"
    [ "$(pixel "$work/before.png" $centre_x $centre_y)" = "255,255,255" ]
}
wait_for 30 view_is_white || fail "the view is not white before Start"

# --- The panel's fields, by their place on the form.
field_place() {
    case $1 in
        X1) echo "189 32" ;; X2) echo "241 32" ;; Y1) echo "189 62" ;;
        AlfaView) echo "104 36" ;; BetaView) echo "104 62" ;; D) echo "104 88" ;;
        AlfaLight) echo "104 146" ;; BetaLight) echo "104 172" ;;
    esac
}
option_of() {
    case $1 in
        X1) echo x1 ;; X2) echo x2 ;; Y1) echo y1 ;; AlfaView) echo alfa-view ;; BetaView) echo beta-view ;;
        D) echo distance ;; AlfaLight) echo alfa-light ;; BetaLight) echo beta-light ;;
    esac
}
fields="X1 X2 Y1 AlfaView BetaView D AlfaLight BetaLight"
click_panel() {
    xdotool mousemove $((panel_x + $1)) $((panel_y + $2)) click 1
}
clipboard_is_not() {
    [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)" != "$1" ]
}
# The text a field shows, copied to the clipboard.
field() {
    printf '%s' '(none)' | xclip -selection clipboard >/dev/null 2>&1
    set -- $(field_place "$1")
    click_panel $(($1 + 8)) $(($2 + 10))
    xdotool key ctrl+a ctrl+c
    wait_for 10 clipboard_is_not '(none)' || fail "the field at $1,$2 gave no text"
    timeout 5 xclip -o -selection clipboard
}
set_field() {
    set -- $(field_place "$1") "$2"
    click_panel $(($1 + 8)) $(($2 + 10))
    xdotool key ctrl+a type -- "$3"
}
press_start() {
    click_panel $((157 + 58)) $((175 + 10))
    xdotool mousemove 1270 1010  # off the windows, where no tooltip opens
}
# "NAME=TEXT ..." of every field.
read_fields() {
    texts=
    for name in $fields; do texts="$texts $name=$(field "$name")"; done
    echo "$texts"
}
text_of() {  # NAME in a list read_fields gave
    for pair in $2; do
        if [ "${pair%%=*}" = "$1" ]; then echo "${pair#*=}"; fi
    done
}
# terrella-render's picture of the texts, its part of the view as NAME_expected.png.
render_texts() {
    set -- "$1" "$2"
    arguments=
    for name in $fields; do arguments="$arguments --$(option_of "$name")=$(text_of "$name" "$2")"; done
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=offscreen "$render" -q -o "$work/$1_render.png" $arguments \
        || fail "terrella-render refused$arguments"
    convert "$work/$1_render.png" -crop 714x760+304+3 +repage "$work/$1_expected.png"
}
shows_expected() {
    shoot "$1"
    [ "$(differing "$work/$1_view.png" "$work/$1_expected.png")" = 0 ]
}
view_differs_from() {
    shoot "$2"
    [ "$(differing "$work/$2_view.png" "$work/$1_view.png")" != 0 ]
}
view_equals() {
    shoot "$2"
    [ "$(differing "$work/$2_view.png" "$work/$1_view.png")" = 0 ]
}
# The fields as they are now; the view must come to show their picture.
expect_view_of_fields() {
    shown=$(read_fields)
    render_texts "$1" "$shown"
    xdotool mousemove 1270 1010
    wait_for 60 shows_expected "$1" || fail "$1: the view is not terrella-render's picture of$shown"
}
# The fields that differ between two lists.
changed_fields() {
    out=
    for name in $fields; do
        [ "$(text_of "$name" "$1")" = "$(text_of "$name" "$2")" ] || out="$out $name"
    done
    echo "${out# }"
}

# 1. "Start" visibly draws what the fields say: a field changed first.
set_field AlfaView 40
press_start
expect_view_of_fields started
start_fields=$shown
[ "$(text_of AlfaView "$start_fields")" = 40 ] || fail "the field shows $(text_of AlfaView "$start_fields"), not 40"
background_centre=$(pixel "$pictures/Conus.bmp" 658 402)
background_corner=$(pixel "$pictures/Conus.bmp" 1022 766)
centre=$(pixel "$work/started.png" $centre_x $centre_y)
corner=$(pixel "$work/started.png" $corner_x $corner_y)
[ "$centre" != "$background_centre" ] || fail "no globe at the centre ($centre)"
[ "$corner" = "$background_corner" ] || fail "corner $corner, background $background_corner"
echo "Start drew the view of the fields: globe at the centre ($centre), background in the corner"

# 2. The hand on the view. Each gesture must change exactly the fields it is for.
view_fields="AlfaView BetaView"
light_fields="AlfaLight BetaLight"
before=$start_fields
gesture_done() {  # NAME, the fields it must change (all of them, and no other)
    expect_view_of_fields "$1"
    got=$(changed_fields "$before" "$shown")
    [ "$got" = "$2" ] || fail "$1 changed the fields '$got', not '$2'"
    echo "$1: the fields $got followed, and the view is their picture"
    before=$shown
}
drag() {  # BUTTON, with the modifier key held when a second argument is given
    xdotool mousemove 600 400
    [ -z "${2:-}" ] || xdotool keydown "$2"
    xdotool mousedown "$1"
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((600 + step * 8)) $((400 - step * 4))
        sleep 0.02  # a hand's pace: moves spread over frames
    done
    xdotool mouseup "$1"
    [ -z "${2:-}" ] || xdotool keyup "$2"
}
drag 1
gesture_done dragged "$view_fields"
press_start  # draws the drag's last frame again
wait_for 60 view_equals dragged start_after_drag || fail "Start after the drag drew another view"
drag 1 shift
gesture_done shift_dragged "$light_fields"
drag 2
gesture_done middle_dragged "$light_fields"
xdotool mousemove 700 300 click 4
gesture_done wheel "X1 X2 Y1"
narrower=$(awk -v a1="$(text_of X1 "$start_fields")" -v a2="$(text_of X2 "$start_fields")" \
    -v b1="$(text_of X1 "$shown")" -v b2="$(text_of X2 "$shown")" 'BEGIN { print (b2 - b1 < a2 - a1) }')
[ "$narrower" = 1 ] || fail "the wheel up widened the world window"
# A click gives the view the keys (reading the fields gave them to the panel).
xdotool mousemove 900 700 click 1 key Right
gesture_done right_arrow AlfaView
xdotool mousemove 900 700 click 1 key shift+Up
gesture_done shift_up BetaLight

# A field changed after the gestures: "Start" must draw it, not keep the last frame.
set_field BetaLight -30
press_start
gesture_done started_again BetaLight

# 3. The context menu's items and Ctrl+S.
# The context menu's item NUMBER (1 the first), chosen with the keyboard once the menu shows.
menu_shows() {
    import -window root -crop 60x30+905+655 "$work/menu.png"
    [ "$(differing "$work/menu.png" "$work/no_menu.png")" != 0 ]
}
menu_item() {
    xdotool mousemove 900 650
    import -window root -crop 60x30+905+655 "$work/no_menu.png"
    xdotool click 3
    wait_for 10 menu_shows || fail "the context menu did not open"
    xdotool key --repeat "$1" --delay 30 Down
    xdotool key Return
    xdotool mousemove 1270 1010
}
# "Show overlays" and "Show coverage" draw over the view, and chosen again are gone.
for item in "4 overlays" "3 coverage"; do
    set -- $item
    menu_item "$1"
    wait_for 60 view_differs_from started_again "$2" || fail "\"Show $2\" changed nothing on screen"
    menu_item "$1"
    wait_for 30 view_equals started_again "$2_off" || fail "\"Show $2\" chosen again left the view changed"
    echo "\"Show $2\" drew over the view, and went"
done
# "Light from the Sun now": the light fields change, the view is their picture.
menu_item 11  # after the three Compare items, the two "Show … window" items and "Presentation"
gesture_done sun_now "$light_fields"

# "Save view…" in the menu, then Ctrl+S: the dialog, a name typed, a file appears.
file_exists() {
    [ -s "$1" ]
}
save_as() {  # the file's name; the dialog is open
    wait_for 30 shown_window '^Save the view$' || fail "no save dialog"
    xdotool key ctrl+a type "$1"
    xdotool key Return
    wait_for 30 file_exists "$1" || fail "no file $1 after the save dialog"
    [ "$(identify -format '%wx%h' "$1")" = 1024x768 ] || fail "$1 is not a 1024 x 768 picture"
}
menu_item 1
save_as "$work/menu_saved.png"
xdotool mousemove 900 650 click 1 key ctrl+s  # the closed dialog took the focus with it
save_as "$work/ctrl_s.bmp"
convert "$work/ctrl_s.bmp" "$work/ctrl_s.png"
[ "$(differing "$work/ctrl_s.png" "$work/menu_saved.png")" = 0 ] || fail "the two saved pictures differ"
echo "\"Save view…\" and Ctrl+S each wrote the view"

# 4. The picture windows raised over the view, as a user does to load a picture: "Start"
# brings the view in front of them.
for name in '^Background$' '^Texture$'; do
    window=$(window_named "$name")
    [ -n "$window" ] || fail "no window named $name"
    xdotool windowraise "$window"
done
wait_for 30 view_differs_from sun_now covered || fail "the raised picture windows cover nothing of the view"
press_start
wait_for 60 view_equals sun_now in_front || fail "after Start, the view is still covered"
echo "Start brought the view in front of the raised picture windows"

# 5. The inspector, last: its marks stay over the view.
# The text of the line at (x, y) of a window, selected by a triple click (X's primary).
line_at() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    printf '%s' '(none)' | xclip -selection primary >/dev/null 2>&1  # its owner must not hold our output open
    xdotool mousemove $((X + $2)) $((Y + $3)) click --repeat 3 --delay 60 1
    timeout 5 xclip -o -selection primary 2>/dev/null || true
}
# The inspector's sentence about the probe, found by trying the lines of its window.
inspector_says() {
    inspector=$(window_named '^Inspector$')
    [ -n "$inspector" ] || return 1
    for y in $(seq 8 12 260); do
        line=$(line_at "$inspector" 40 "$y")
        case $line in *"written to pixel"* | *"No texel was written"*) echo "$line"; return 0 ;; esac
    done
    return 1
}
names_pixel() {  # the window pixel clicked: the picture pixel is one up and left of it
    sentence=$(inspector_says) || return 1
    case $sentence in *"pixel ($(($1 - 1)), $(($2 - 1)))"*) ;; *) return 1 ;; esac
}
xdotool mousemove 700 420 keydown ctrl click 1 keyup ctrl
wait_for 30 shown_window '^Inspector$' || fail "Ctrl+click opened no inspector"
wait_for 30 names_pixel 700 420 || fail "after Ctrl+click the inspector says: $(inspector_says)"
echo "Ctrl+click: the inspector says \"$(inspector_says)\""
# Below the view, where its sentence still shows and it covers neither the pixel nor the menu.
xdotool windowmove "$(window_named '^Inspector$')" 0 780

# "Inspect pixel", then a plain click.
menu_item 2
xdotool mousemove 760 330 click 1
wait_for 30 names_pixel 760 330 || fail "after \"Inspect pixel\" and a click the inspector says: $(inspector_says)"
echo "\"Inspect pixel\" and a click: the inspector says \"$(inspector_says)\""
