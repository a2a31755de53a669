#!/bin/sh
# The whole merged job as a user runs it: 1000 people from a CSV onto a ten-up A4 stock, 100
# pages of PDF, by tessaly-batch and by glabels-3-batch (gLabels 3, installed by hand: it is
# only for this comparison). Usage: vs-glabels.sh BUILD_DIR [RUNS]
set -eu
build=${1:?usage: vs-glabels.sh BUILD_DIR [RUNS]}
runs=${2:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen
"$build/bench/merge/bench_merge" --fixtures "$dir" 2>/dev/null
i=0
while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f "tessaly %e s wall, %U s user" "$build/bin/tessaly-batch" sheet "$dir/merge.wzz" "$dir/t.pdf" \
        --merge cards --contacts "$dir/people.csv" --company "$dir/company.csv" 2>&1 >/dev/null | grep '^tessaly'
    /usr/bin/time -f "glabels %e s wall, %U s user" glabels-3-batch -o "$dir/g.pdf" "$dir/merge.glabels" 2>&1 >/dev/null \
        | grep '^glabels'
    i=$((i + 1))
done
pdfinfo "$dir/t.pdf" | grep Pages
pdfinfo "$dir/g.pdf" | grep Pages
