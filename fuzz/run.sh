#!/usr/bin/env bash
# Sets up clang and its fuzzer runtime (scripts/setup.sh fuzz), builds the fuzz targets with the
# "fuzz" preset (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# target for a bounded time. Every target fuzz_<name>
# first replays the saved findings in fuzz/regressions/<name>/, then fuzzes from the seeds in
# fuzz/corpus/<name>/ plus any made by a seeds_<name> function below, with the dictionary
# fuzz/<name>.dict if there is one. Exits non-zero when any target fails; a failing input is left
# in build-fuzz/findings/<name>/.
#
#   fuzz/run.sh [SECONDS]      seconds of fuzzing per target (60 by default)
#   FUZZ_JOBS=n                build jobs (2 by default)
#   FUZZ_PARALLEL=n            targets fuzzed at once (1 by default)
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"

cd "$root"
bash scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${FUZZ_JOBS:-2}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
# Without halt_on_error the undefined-behaviour checks only print and the run goes on.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Writes a picture record: type-name length, type name, 4-byte little-endian length, file image.
write_record() {
    local type=$1 file=$2 out=$3 n
    n=$(stat -c %s "$file")
    {
        printf "\\x$(printf %02x "${#type}")"
        printf %s "$type"
        printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8 & 255)))"
        printf "\\x$(printf %02x $((n >> 16 & 255)))\\x$(printf %02x $((n >> 24 & 255)))"
        cat "$file"
    } >"$out"
}

# The committed pictures and the reader tests' JPEG fixtures, wrapped as records. They are made
# here rather than stored as seeds because the pictures are large and already in the tree.
seeds_picture_record() {
    local dir=$1 f
    shopt -s nullglob
    for f in "$root"/pictures/*.bmp; do
        write_record TBitmap "$f" "$dir/$(basename "$f").record"
    done
    for f in "$root"/pictures/*.jpg "$root"/tests/codecs/data/*.jpg; do
        write_record TJPEGImage "$f" "$dir/$(basename "$f").record"
    done
    shopt -u nullglob
}

# The real window's layout with every picture a tiny one, compiled by the build's own layout
# compiler: every name right, small enough for the fuzzer to mutate, with real picture records.
seeds_form_reader() {
    local dir=$1 small="$build/seeds-form-reader"
    mkdir -p "$small"
    cp "$root/fuzz/seeds/form_reader/tiny.bmp" "$small/"
    cp "$root/tests/codecs/data/flat.jpg" "$small/tiny.jpg"
    sed -E "s/'disk[0-9]+\.bmp'/'tiny.bmp'/; s/'scan\.jpg'/'tiny.jpg'/" "$root/unit1/Unit1.layout" \
        >"$small/Small.layout"
    "$build/tools/layoutc/layoutc" "$small/Small.layout" "$small" "$dir/small-form1.stream"
}

# Records with real bitmap data need room.
max_len_form_reader=65536

shopt -s nullglob
binaries=("$build"/fuzz/fuzz_*)
shopt -u nullglob
if ((${#binaries[@]} == 0)); then
    echo "!! no fuzz targets in $build/fuzz"
    exit 1
fi

# One target: its saved findings replayed, then fuzzed for the time given; its words on stdout.
run_target() {
    local binary=$1 name=${1##*/fuzz_}
    local work="$build/corpus/$name" made="$build/seeds/$name" findings="$build/findings/$name"
    rm -rf "$made"
    mkdir -p "$work" "$made" "$findings"

    mapfile -t saved < <(find "$root/fuzz/regressions/$name" -type f 2>/dev/null | sort)
    if ((${#saved[@]})); then
        echo "== $name: replaying ${#saved[@]} saved findings"
        if ! "$binary" "${saved[@]}" >"$findings/replay.log" 2>&1; then
            echo "!! $name: a saved finding fails again (see $findings/replay.log)"
            return 1
        fi
    fi

    if declare -F "seeds_$name" >/dev/null; then "seeds_$name" "$made"; fi
    local options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$findings/")
    [[ -f $root/fuzz/$name.dict ]] && options+=(-dict="$root/fuzz/$name.dict")
    local max_len_var="max_len_$name"
    [[ -n ${!max_len_var:-} ]] && options+=(-max_len="${!max_len_var}")
    local seeds=("$made")
    [[ -d $root/fuzz/corpus/$name ]] && seeds+=("$root/fuzz/corpus/$name")

    echo "== $name: fuzzing for $seconds s"
    if ! "$binary" "${options[@]}" "$work" "${seeds[@]}" >"$findings/fuzz.log" 2>&1; then
        echo "!! $name: finding in $findings (see $findings/fuzz.log)"
        tail -n 40 "$findings/fuzz.log"
        return 1
    fi
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$findings/fuzz.log" || true
}

# Each fuzzer runs on one core: FUZZ_PARALLEL of them at once (1 by default), each for its full
# time, their words shown in the targets' order once all have ended.
parallel=${FUZZ_PARALLEL:-1}
pids=() outputs=()
mkdir -p "$build/findings"
for binary in "${binaries[@]}"; do
    [[ -f $binary && -x $binary ]] || continue
    while (($(jobs -rp | wc -l) >= parallel)); do
        wait -n || true
    done
    output="$build/findings/${binary##*/fuzz_}.out"
    run_target "$binary" >"$output" 2>&1 &
    pids+=("$!")
    outputs+=("$output")
done
status=0
for i in "${!pids[@]}"; do
    wait "${pids[i]}" || status=1
    cat "${outputs[i]}"
done
exit "$status"
