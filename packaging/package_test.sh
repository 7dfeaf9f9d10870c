#!/bin/sh
# Builds the Debian package as `make package` does and checks its control fields and its
# contents; then runs the packaged terrella-render, unpacked into a folder, from elsewhere.
# Installing the package into this machine is no part of it.
# Usage: package_test.sh BUILD_DIR VERSION APP_ID
set -eu
build=$1 version=$2 app_id=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb=$work/terrella_${version}_$arch.deb
[ -f "$deb" ] || { ls "$work"; fail "no terrella_${version}_$arch.deb"; }

dpkg-deb --info "$deb" > "$work/info"
field() { sed -n "s/^ $1: //p" "$work/info"; }
[ "$(field Package)" = terrella ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# Computed from the binaries by dpkg-shlibdeps, not written by hand.
depends=$(field Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libcurl4 libpng16-16; do
    echo "$depends" | grep -q "$library (>=" || fail "Depends lacks $library: $depends"
done

dpkg-deb --contents "$deb" | awk '{print $6}' > "$work/contents"
for file in ./usr/bin/terrella ./usr/bin/terrella-render ./usr/share/terrella/EarthMap.bmp ./usr/share/terrella/Conus.bmp \
            ./usr/share/terrella/LiberationSans-Regular.ttf ./usr/share/terrella/LICENSE-LiberationSans.txt \
            "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml" "./usr/share/mime/packages/$app_id.xml" \
            "./usr/share/icons/hicolor/256x256/apps/$app_id.png" "./usr/share/icons/hicolor/16x16/apps/$app_id.png" \
            ./usr/share/man/man1/terrella.1.gz ./usr/share/man/man1/terrella-render.1.gz \
            ./usr/share/doc/terrella/copyright; do
    grep -qx -- "$file" "$work/contents" || fail "the package lacks $file"
done
! grep -q -e '^\./usr/lib' -e '^\./usr/include' -e 'test' "$work/contents" || fail "the package holds more than the programs: $(grep -e lib -e include -e test "$work/contents")"

for source in 'NASA' 'Blue Marble' 'Natural Earth' 'Yale Bright Star Catalogue' 'License: OFL-1.1'; do
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/terrella/copyright | grep -q "$source" ||
        fail "the copyright file does not name $source"
done

dpkg-deb -x "$deb" "$work/root"
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && XDG_DATA_HOME="$work/data" "$work/root/usr/bin/terrella-render" -q -o view.png) ||
    fail "the packaged terrella-render did not render"
cmp -s "$work/elsewhere/view.png" "$build/packaging/default-view.png" || fail "the packaged render differs from the default view"
echo "package $(basename "$deb") checked"
