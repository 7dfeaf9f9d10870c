#!/usr/bin/env bash
# Whole processes side by side, in one run: terrella-render (BMP texture in, PNG and BMP out)
# against Debian's xplanet drawing the same texture as a 1024 x 768 orthographic PNG over the
# same background (day map only). Prints the median of each and the ratio, then the peak
# memory of terrella-render on a 4096 x 2048 texture. Last, a turntable of FRAMES frames (one
# turn) to PNG files: terrella-render in one process against xplanet run once a frame, one
# after another and two at a time.
#   BUILD=build-perf RUNS=15 FRAMES=360 bench/compare-xplanet.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
bin=$build/bin
runs=${RUNS:-15}

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
for target in terrella-render terrella_bench_texture sample_pictures; do
  [ "$target" = sample_pictures ] && [ -f "$bin/EarthMap.bmp" ] && continue
  [ -x "$bin/$target" ] || cmake --build "$build" -j 2 --target "$target" >/dev/null
done

if ! command -v xplanet >/dev/null; then
  echo "Installing xplanet"
  sudo=$([ "$(id -u)" = 0 ] || echo sudo)
  $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq xplanet
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
texture=$bin/EarthMap.bmp
background=$bin/Conus.bmp
"$bin/terrella_bench_texture" 4096 2048 "$work/texture4096.bmp"

# The panel's default view: horizontal angle 10°, vertical 25°, seen from far away.
# xplanet reads no BMP: it gets the PNGs the BMPs are made from, the same pixels.
cat > "$work/xplanet.conf" <<CONF
[earth]
map=$root/samples/EarthMap.png
night_map=
cloud_map=
bump_map=
specular_map=
CONF
xplanet_cmd=(xplanet -config "$work/xplanet.conf" -searchdir "$work" -body earth -num_times 1
             -projection orthographic -geometry 1024x768 -latitude 25 -longitude 10
             -background "$root/samples/Conus.png" -date 20250321.120000)

# Median wall time of a command in milliseconds, over $runs runs after one warm-up.
median_ms() {
  "$@" >/dev/null 2>&1
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {m = NR % 2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "%.1f\n", m/1000}'
}

terrella_png=("$bin/terrella-render" --texture "$texture" --background "$background" -o "$work/terrella.png" --quiet)
terrella_bmp=("$bin/terrella-render" --texture "$texture" --background "$background" -o "$work/terrella.bmp" --quiet)
xplanet_png=("${xplanet_cmd[@]}" -output "$work/xplanet.png")

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" \
    -n terrella-png "${terrella_png[*]}" -n terrella-bmp "${terrella_bmp[*]}" -n xplanet-png "${xplanet_png[*]}"
  read -r t_png t_bmp x_png < <(python3 -c '
import json, sys
r = {x["command"]: x["median"] * 1000 for x in json.load(open(sys.argv[1]))["results"]}
print("%.1f %.1f %.1f" % (r["terrella-png"], r["terrella-bmp"], r["xplanet-png"]))' "$work/times.json")
else
  t_png=$(median_ms "${terrella_png[@]}")
  t_bmp=$(median_ms "${terrella_bmp[@]}")
  x_png=$(median_ms "${xplanet_png[@]}")
fi
[ -s "$work/terrella.png" ] && [ -s "$work/xplanet.png" ] || { echo "a render failed" >&2; exit 1; }

echo "2048 x 1024 texture, 1024 x 768 picture, median of $runs runs:"
printf '  terrella-render to PNG  %8.1f ms\n' "$t_png"
printf '  terrella-render to BMP  %8.1f ms\n' "$t_bmp"
printf '  xplanet to PNG          %8.1f ms\n' "$x_png"
awk -v t="$t_png" -v x="$x_png" 'BEGIN { printf "  xplanet / terrella (PNG) %7.2f x\n", x / t }'

# Peak memory on a 4096 x 2048 texture against its three pictures (texture, background, view).
/usr/bin/time -v "$bin/terrella-render" --texture "$work/texture4096.bmp" --background "$background" \
  -o "$work/big.png" --quiet 2> "$work/time.txt" >/dev/null
peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time.txt")
pictures_kb=$(( (4096 * 3 * 2048 + 1024 * 3 * 768 * 2) / 1024 ))
echo "4096 x 2048 texture: peak resident $(( peak_kb / 1024 )) MB; the three pictures $(( pictures_kb / 1024 )) MB;" \
     "above them $(( (peak_kb - pictures_kb) / 1024 )) MB"

# The turntable. Frame k is seen from 10 + 360 k / FRAMES degrees; xplanet wants its longitude
# in -180..180. Each side's wall time and CPU time (user + system, children included).
frames=${FRAMES:-360}
mkdir -p "$work/turn" "$work/xturn"
xplanet_args=()
for ((i = 0; i < ${#xplanet_cmd[@]}; i++)); do
  # Every argument but the longitude, which each frame sets.
  if [ "${xplanet_cmd[i]}" = -longitude ]; then i=$((i + 1)); continue; fi
  xplanet_args+=("${xplanet_cmd[i]}")
done
export work frames
# One xplanet frame: its number, then the command without its longitude.
xplanet_one() {
  local k=$1; shift
  local lon
  lon=$(awk -v k="$k" -v n="$frames" 'BEGIN { l = 10 + 360 * k / n; if (l > 180) l -= 360; printf "%.6f", l }')
  "$@" -longitude "$lon" -output "$work/xturn/x$(printf %03d "$k").png" >/dev/null 2>&1
}
export -f xplanet_one
# Prints "wall cpu" in seconds.
timed() {
  /usr/bin/time -f '%e %U %S' -o "$work/turn-time.txt" "$@" >/dev/null 2>&1
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/turn-time.txt"
}
read -r t_wall t_cpu < <(timed "$bin/terrella-render" --texture "$texture" --background "$background" \
  --frames "$frames" --turn-view 360 -o "$work/turn/t%03d.png" --quiet)
read -r x_wall x_cpu < <(timed bash -c 'for ((k = 0; k < frames; k++)); do xplanet_one "$k" "$@"; done' _ "${xplanet_args[@]}")
[ "$(ls "$work/xturn" | wc -l)" = "$frames" ] || { echo "the xplanet turntable failed" >&2; exit 1; }
rm -f "$work/xturn/"*.png
read -r x2_wall x2_cpu < <(timed bash -c 'seq 0 $((frames - 1)) | xargs -P 2 -I{} bash -c '"'"'xplanet_one "$@"'"'"' _ {} "$@"' \
  _ "${xplanet_args[@]}")
[ "$(ls "$work/turn" | wc -l)" = "$frames" ] && [ "$(ls "$work/xturn" | wc -l)" = "$frames" ] ||
  { echo "a turntable failed" >&2; exit 1; }
echo "turntable of $frames frames, 2048 x 1024 texture, PNG files (wall / CPU seconds):"
awk -v tw="$t_wall" -v tc="$t_cpu" -v xw="$x_wall" -v xc="$x_cpu" -v x2w="$x2_wall" -v x2c="$x2_cpu" -v n="$frames" 'BEGIN {
  printf "  terrella-render, one process      %7.1f / %7.1f s  %6.1f frames/s\n", tw, tc, n / tw
  printf "  xplanet, %d runs one at a time   %7.1f / %7.1f s  %6.1f frames/s  (terrella-render %.1f x; CPU %.1f x)\n", n, xw, xc, n / xw, xw / tw, xc / tc
  printf "  xplanet, %d runs two at a time   %7.1f / %7.1f s  %6.1f frames/s  (terrella-render %.1f x)\n", n, x2w, x2c, n / x2w, x2w / tw
}'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
