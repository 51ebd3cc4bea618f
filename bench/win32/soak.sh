#!/usr/bin/env bash
# soak.sh SOAK PROBE PICTURES REPORTS (inside wine-xsession.sh's X session): runs the soak, then
# compares what its window shows with the composite of the step it ended at, pixel for pixel, and
# reads the box from another process, as tests/win32/window.sh does; then closes the window.
set -euo pipefail
soak=$1 reports=$4
export PROBE=$2 PICTURES=$3
source "$(dirname "$0")/../../tests/win32/lib.sh"
WORK=$(mktemp -d)
pid=""
cleanup() {
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

start=$(date +%s)
"$wine_run" "$soak" "$reports" >"$WORK/out" 2>&1 &
pid=$!
# A soak ends its reports within minutes; then the window waits to be looked at.
for _ in $(seq 18000); do
    grep -q "^view at the end" "$WORK/out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
tr -d '\r' <"$WORK/out" >"$WORK/said"
cat "$WORK/said"
grep -q "^view at the end" "$WORK/said" || fail "the soak did not finish its reports"
echo "soak: $(($(date +%s) - start)) s"
step=$(sed -n 's/^position at the end: .*, step \([0-9]*\)$/\1/p' "$WORK/said")
win=$(wait_main)
sleep 0.5
differing=$(view_differs "$win" "$step")
text=$(probe text)
echo "view at the end (the screen): $differing pixels differ from step $step's composite; the box reads '$text'"
probe close >/dev/null
wait_exit "$pid"
pid=""
[[ $differing == 0 && $text == "$step" && $EXIT_CODE == 0 ]] || fail "the view at the end is wrong"
