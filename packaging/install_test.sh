#!/bin/sh
# Installs the build into a temporary prefix and checks it as a user and a packager would:
# every file in its place, the installed terrella-render finding its pictures from another
# directory, and the desktop entry, the AppStream metadata and the manual pages passing
# their validators.
# Usage: install_test.sh BUILD_DIR VERSION APP_ID SOURCE_DIR
set -eu
build=$1 version=$2 app_id=$3 source=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

share=$prefix/share
for file in bin/terrella bin/terrella-render share/terrella/EarthMap.bmp share/terrella/Conus.bmp \
            "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" "share/mime/packages/$app_id.xml" \
            share/man/man1/terrella.1.gz share/man/man1/terrella-render.1.gz share/doc/terrella/copyright; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/$app_id.png
    [ -f "$icon" ] || fail "no $size x $size icon"
    # The PNG header's width and height: big-endian, bytes 17 to 24.
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8}')
    [ "$dims" = "${size}x$size" ] || fail "the ${size}x$size icon is $dims"
done
# The forms' font with its licence, whose text is in the copyright file too.
cmp -s "$source/fonts/LiberationSans-Regular.ttf" "$share/terrella/LiberationSans-Regular.ttf" || fail "the font is not installed"
cmp -s "$source/fonts/LICENSE-LiberationSans.txt" "$share/terrella/LICENSE-LiberationSans.txt" || fail "the font's licence is not installed"
grep -q "SIL OPEN FONT LICENSE Version 1.1" "$share/doc/terrella/copyright" || fail "the copyright file lacks the font's licence"
grep -qx "Icon=$app_id" "$share/applications/$app_id.desktop" || fail "the desktop entry names another icon"
# The shipped lessons, each as written.
for lesson in "$source"/lessons/builtin/*.md; do
    cmp -s "$lesson" "$share/terrella/lessons/$(basename "$lesson")" || fail "$(basename "$lesson") is not installed"
done

# From a directory with no pictures: the installed pictures are found in share/terrella,
# and the view is the default one the build drew (the screenshot).
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && XDG_DATA_HOME="$work/data" "$prefix/bin/terrella-render" -q -o view.png) ||
    fail "the installed terrella-render did not render"
cmp -s "$work/elsewhere/view.png" "$build/packaging/default-view.png" || fail "the installed render differs from the default view"
[ "$("$prefix/bin/terrella-render" --version)" = "terrella-render $version" ] || fail "terrella-render --version"

# Clean: not even a hint (two main categories would list the program twice in a menu).
desktop-file-validate "$share/applications/$app_id.desktop" > "$work/desktop-entry.txt" 2>&1 ||
    { cat "$work/desktop-entry.txt"; fail "desktop-file-validate"; }
[ ! -s "$work/desktop-entry.txt" ] || { cat "$work/desktop-entry.txt"; fail "desktop-file-validate hints"; }
# A scene file is of the type the desktop entry opens.
mkdir -p "$work/mime/packages" && cp "$share/mime/packages/$app_id.xml" "$work/mime/packages/"
update-mime-database "$work/mime" || fail "update-mime-database"
grep -q '^50:application/x-terrella-scene:\*\.terrella$' "$work/mime/globs2" || fail "*.terrella is not a scene"
grep -qx "MimeType=application/x-terrella-scene;" "$share/applications/$app_id.desktop" || fail "the desktop entry opens no scenes"
grep -qx "Exec=terrella %f" "$share/applications/$app_id.desktop" || fail "the desktop entry passes no file"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$share/metainfo/$app_id.metainfo.xml" || fail "the metadata's release is not $version"
for page in terrella terrella-render; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" > "$work/$page.txt" 2> "$work/$page.err" ||
        fail "man -l $page"
    [ ! -s "$work/$page.err" ] || { cat "$work/$page.err"; fail "man -l $page warns"; }
    grep -q "$version" "$work/$page.txt" || fail "the $page page does not carry version $version"
done
# The manual page is made from --help: every option there is in it, with its words.
"$prefix/bin/terrella-render" --help | grep -o -- '--[a-z0-9-]*' | sort -u | while read -r option; do
    grep -q -- "$option" "$work/terrella-render.txt" || fail "the manual page lacks $option"
done
grep -q "a usage error" "$work/terrella-render.txt" || fail "the manual page lacks the exit status"
echo "installed, found its pictures, and validated"
