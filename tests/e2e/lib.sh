# Helpers for driving the program in the X session that xsession.sh set up.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_window PID: prints the program's visible top-level window once it is mapped.
wait_window() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)
        [[ -n $id ]] && break
        sleep 0.1
    done
    [[ -n $id ]] || fail "no window of process $1 appeared"
    echo "$id"
}

# wait_name NAME: prints the visible window with that exact name once it is mapped.
wait_name() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [[ -n $id ]] && break
        sleep 0.1
    done
    [[ -n $id ]] || fail "no window named '$1' appeared"
    echo "$id"
}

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
