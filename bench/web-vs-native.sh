#!/bin/bash
# The page's pass against the native one-core pass, in pairs taken back to back: on a shared
# machine each minute has its own speed, so only figures of the same minute compare.
# Each pair: BM_RenderPassOneCore/2048 (synthetic texture, median of 5), then the page worker's
# pass (headless Chromium, median after the first of RUNS) on the same synthetic texture and
# on the shipped EarthMap. Needs `make web` and build-perf's terrella_bench and
# terrella_bench_texture (bench/README.md).
#   BUILD=build-perf PAIRS=5 bench/web-vs-native.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build-perf}
texture=$(mktemp --suffix=.bmp)
trap 'rm -f "$texture"' EXIT
"$build/bin/terrella_bench_texture" 2048 1024 "$texture" > /dev/null
page() {  # the page worker's median wall time, in ms
    RUNS=${RUNS:-11} node web/bench/page_bench.mjs "$1" 2>&1 | tail -1 | sed -E 's/.*then median ([0-9.]+) ms wall.*/\1/'
}
for i in $(seq 1 "${PAIRS:-5}"); do
    native=$("$build/bin/terrella_bench" --benchmark_filter='BM_RenderPassOneCore/2048$' --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true 2> /dev/null | awk '/_median/ {print $2}')
    synthetic=$(page "$texture")
    shipped=$(page "")
    awk -v i="$i" -v n="$native" -v s="$synthetic" -v e="$shipped" 'BEGIN {
        printf "pair %d: native %.1f ms; page, synthetic %.0f ms (%.2f x); page, EarthMap %.0f ms (%.2f x)\n", i, n, s, s / n, e, e / n }'
done
