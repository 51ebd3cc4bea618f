# Functions the set-up, build and test scripts share (sourced, not run): a long step runs with its
# output in a log, says one line when it starts and when it ends, shows how far it has got while
# it runs, and shows the log's last lines when it fails.

# stage_log NAME: the path of a new, empty log for NAME under the checkout's build-logs/.
stage_log() {
    local folder
    folder=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-logs
    mkdir -p "$folder"
    : >"$folder/$1.log"
    echo "$folder/$1.log"
}

# stage WHO WHAT LOG PROGRESS COMMAND...: runs COMMAND with its output appended to LOG. Says
# "WHO: WHAT", then, while COMMAND runs, what PROGRESS prints about it (PROGRESS is a function
# with its first arguments, one word list, and is given the log's path last): in place every
# second on a terminal, otherwise a line every 30 s. At the end it says how long it took, or, when
# COMMAND fails, shows the log's last 30 lines and its path and returns COMMAND's status.
stage() {
    local who=$1 what=$2 log=$3 progress=$4 started=$SECONDS pid status=0 said=$SECONDS line
    shift 4
    echo "$who: $what (log: $log)"
    "$@" >>"$log" 2>&1 </dev/null &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        sleep 1
        kill -0 "$pid" 2>/dev/null || break
        if [[ -t 1 ]]; then
            line=$($progress "$log" 2>/dev/null || true)
            printf '\r\033[K%s: %s: %s, %d s' "$who" "$what" "${line:-working}" \
                $((SECONDS - started))
        elif ((SECONDS - said >= 30)); then
            said=$SECONDS
            line=$($progress "$log" 2>/dev/null || true)
            echo "$who: $what: ${line:-working}, $((SECONDS - started)) s"
        fi
    done
    wait "$pid" || status=$?
    [[ -t 1 ]] && printf '\r\033[K'
    if ((status != 0)); then
        echo "$who: $what failed (exit code $status); the log's last lines:" >&2
        tail -n 30 "$log" | sed 's/^/    /' >&2
        echo "$who: the whole log is $log" >&2
        return "$status"
    fi
    echo "$who: $what: done in $((SECONDS - started)) s"
}

# Progress readers for stage, each given the log last.
# progress_none LOG: nothing to count.
progress_none() { :; }

# progress_packages TOTAL LOG: apt-get's downloads (of the packages not in its cache already),
# and dpkg's unpacking and set-up of TOTAL packages.
progress_packages() {
    echo "$(grep -c '^Get:' "$2") downloaded, $(grep -c '^Unpacking ' "$2") of $1 unpacked," \
        "$(grep -c '^Setting up ' "$2") set up"
}

# progress_build: the build tool's own count, the last "[ 42%]" or "[12/345]" in the log.
progress_build() {
    grep -oE '^\[ *[0-9]+%\]|^\[[0-9]+/[0-9]+\]' "$1" | tail -n 1 | tr -d '[] ' |
        sed 's/^/built: /'
}

# progress_tests: how many tests have finished, from CTest's lines "N/M Test #K: ...".
progress_tests() {
    grep -oE '^ *[0-9]+/[0-9]+ Test' "$1" | tail -n 1 | sed 's/ Test$//; s/^ */tests done: /'
}

# configure WHO LOG CMAKE-ARGS...: CMake's configure step with its output in LOG, where its
# warnings are shown: each "CMake Warning" block, up to the next line of CMake's own.
configure() {
    local who=$1 log=$2 status=0
    shift 2
    cmake "$@" >>"$log" 2>&1 || status=$?
    awk '/^CMake (Deprecation )?(Warning|Error)/ { on = 1 }
        on && /^-- / { on = 0 }
        on { print }' "$log" >&2
    if ((status != 0)); then
        echo "$who: configuring the build failed; the log's last lines:" >&2
        tail -n 30 "$log" | sed 's/^/    /' >&2
        echo "$who: the whole log is $log" >&2
        return "$status"
    fi
}
