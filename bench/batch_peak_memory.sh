#!/bin/sh
# Peak resident memory of a batch run of the kirnex program: the raster finishing program
# of run_bench (200 zig-zag lines of 0.5 mm G01 steps over a wavy surface around Z-8, BALL
# D6) cut into a 100 x 100 x 30 mm block with its top at Z0, at the pitch given (default
# 0.25 mm), with -X6 in a temporary folder. Prints the peak resident set in MiB and the Qt
# libraries the run mapped (there should be none).
# Usage: bench/batch_peak_memory.sh path/to/kirnex [pitch]
set -eu
kirnex=$(realpath "$1")
pitch=${2:-0.25}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
printf 'I1\nMAGAZINE 1 BALL 6, 20 "BALL D6" LENGTH 60 PEN 1\n' >bench.ttl
printf 'UNIT= 1/1000\nDECIMAL POINT= NORMAL\n' >bench.ctl
printf '[Table]\nTOOL_TABLE=%s/bench.ttl\nCONTROLLER_TABLE=%s/bench.ctl\n' "$folder" "$folder" >kirnex.ini
awk 'BEGIN {
    print "T1\nG90 G00 X0 Y0 Z5"
    for (k = 0; k < 200; k++) {
        y = 100 * k / 199; x0 = (k % 2 == 0) ? 0 : 100
        printf "G00 X%.3f Y%.3f\nG01 Z%.3f F2000\n", x0, y, -8 + 2 * sin(x0 / 9) * cos(y / 13)
        for (i = 1; i <= 200; i++) {
            x = (k % 2 == 0) ? i * 0.5 : 100 - i * 0.5
            printf "X%.3f Z%.3f\n", x, -8 + 2 * sin(x / 9) * cos(y / 13)
        }
        print "G00 Z5"
    }
    print "M30"
}' >raster.nc
status=0
LD_DEBUG=files /usr/bin/time -f '%M' -o peak.txt "$kirnex" "-D(100,100,0,0,0,-30)" \
    "-P($pitch,$pitch)" -X6 raster.nc 2>libs.txt || status=$?
[ "$status" -eq 0 ] || { grep -v "^ *[0-9]*:" libs.txt >&2 || true; cat kirnex.log >&2 2>/dev/null; echo "kirnex ended with $status" >&2; exit 1; }
echo "peak resident: $(awk '{ printf "%.1f MiB", $1 / 1024 }' peak.txt) at pitch $pitch"
echo "Qt libraries mapped: $(grep -c 'file=[^ ]*libQt' libs.txt || true)"
