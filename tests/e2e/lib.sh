# Helpers for driving the program in the X session that xsession.sh set up.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_search WHAT XDOTOOL-SEARCH-ARGS...: prints the first visible window that the search finds,
# waiting up to 10 s for it to be mapped; WHAT names it in the failure.
wait_search() {
    local what=$1 id=""
    shift
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -1 || true)
        [[ -n $id ]] && break
        sleep 0.1
    done
    [[ -n $id ]] || fail "no $what appeared"
    echo "$id"
}

# wait_window PID: the program's visible top-level window.
wait_window() { wait_search "window of process $1" --pid "$1"; }

# wait_name NAME: the visible window with exactly that name.
wait_name() { wait_search "window named '$1'" --name "^$1\$"; }

# shot WINDOW FILE: the window's contents as a PNG.
shot() {
    xwd -id "$1" -silent | convert xwd:- "$2"
}

# clipboard: the clipboard's text.
clipboard() {
    xclip -o -selection clipboard 2>/dev/null || true
}

# wait_exit PID: waits for the process (a child of this shell), at most 10 s, and leaves its
# exit code in EXIT_CODE.
wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && fail "process $1 did not end"
    EXIT_CODE=0
    wait "$1" || EXIT_CODE=$?
}
