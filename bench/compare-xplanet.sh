#!/usr/bin/env bash
# Whole processes side by side, in one run: terrella-render (BMP texture in, PNG and BMP out)
# against Debian's xplanet drawing the same texture as a 1024 x 768 orthographic PNG over the
# same background (day map only). Prints the median of each and the ratio, then the peak
# memory of terrella-render on a 4096 x 2048 texture.
#   BUILD=build-perf RUNS=15 bench/compare-xplanet.sh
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
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
