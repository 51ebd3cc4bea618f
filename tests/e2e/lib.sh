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

# wait_exit PID: waits for the process (a child of this shell), at most 30 s, and leaves its
# exit code in EXIT_CODE. An exit takes well under a second; the bound is for a machine whose two
# cores are busy with builds and other suites beside the test, where 10 s were once not enough.
wait_exit() {
    for _ in $(seq 300); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && fail "process $1 did not end"
    EXIT_CODE=0
    wait "$1" || EXIT_CODE=$?
}

# wait_until WHAT COMMAND...: runs COMMAND every 50 ms until it succeeds, at most 10 s; WHAT names
# what was awaited in the failure. Waiting for the effect itself, not for a fixed time.
wait_until() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "timed out waiting for $what"
}

# clipboard_is TEXT: the clipboard holds exactly TEXT.
clipboard_is() { [[ $(clipboard) == "$1" ]]; }
clipboard_filled() { [[ -n $(clipboard) ]]; }
clear_clipboard() { printf '' | xclip -selection clipboard; }

# read_box: the step box's text, read by Tab (which selects it), copy and Tab back.
read_box() {
    clear_clipboard
    xdotool key Tab ctrl+c shift+Tab
    wait_until "the box's text on the clipboard" clipboard_filled
    clipboard
}

# The first processor this test may run on: where a cpuset leaves out processor 0, a
# "taskset -c 0" would fail.
first_processor() { taskset -pc $$ | sed -E 's/.*: *//; s/[-,].*//'; }
