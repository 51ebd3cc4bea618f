#!/usr/bin/env bash
# The real program started in unusual and hostile environments, inside the X session that
# xsession.sh set up. Where no window can be opened, the program ends with exit code 1 and one
# sentence on the standard error, never a signal; where the display works but a scale setting is
# unusable, the window opens at the usual size with one warning and closes cleanly. Every run is
# bounded, so a hang fails its case instead of the whole suite.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
name=$(basename "$program")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A runtime folder of its own, so that the toolkit's remark about a missing one is not among
# the lines counted.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

failures=0
failed() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# What a run ended with, in words, from its exit code.
ending() {
    if (($1 == 124)); then
        echo "did not end within the time allowed"
    elif (($1 >= 128)); then
        echo "was ended by signal $(kill -l "$(($1 - 128))")"
    else
        echo "ended with exit code $1"
    fi
}

# Commands the program is started through, for the cases that need a mount namespace.
launcher=()

# refuses LABEL WORDS ENV-ARGUMENTS...: started with `env ENV-ARGUMENTS`, the program ends with
# exit code 1 and writes one line, a sentence from the program, that holds each of WORDS
# (separated by '|').
refuses() {
    local label=$1 words=$2 code=0
    shift 2
    timeout -k 5 20 "${launcher[@]}" env "$@" "$program" >/dev/null 2>"$work/stderr" || code=$?
    if ((code != 1)); then
        failed "$label: the program $(ending "$code"), not with exit code 1: $(cat "$work/stderr")"
        return
    fi
    one_sentence "$label" "$words"
}

# one_sentence LABEL WORDS: what the program wrote is one line, a sentence from the program that
# holds each of WORDS (separated by '|').
one_sentence() {
    local label=$1 words=$2 word output
    output=$(cat "$work/stderr")
    if [[ $(wc -l <"$work/stderr") != 1 || $output != "$name: "* ]]; then
        failed "$label: not one sentence from the program: $output"
        return
    fi
    local before=$failures
    IFS='|' read -ra expected <<<"$words"
    for word in "${expected[@]}"; do
        [[ $output == *"$word"* ]] || failed "$label: the sentence does not say '$word': $output"
    done
    ((failures > before)) || echo "ok: $label: $output"
}

# opens LABEL SCALE WARNING ENV-ARGUMENTS...: started with `env ENV-ARGUMENTS`, the program
# opens its window at SCALE times the width of the first case's window, writes WARNING as its one
# line (nothing when WARNING is empty), and ends with exit code 0 on Alt+F4.
baseline_width=""
opens() {
    local label=$1 scale=$2 warning=$3 code=0 win="" width ended=""
    shift 3
    "${launcher[@]}" env "$@" "$program" 2>"$work/stderr" &
    local pid=$!
    opened_pid=$pid
    if win=$(wait_window "$pid" 2>/dev/null); then
        width=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
        xdotool windowactivate --sync "$win"
        xdotool key alt+F4
        # As long as lib.sh's wait_exit: well over any exit, for a machine busy beside the test
        # (the sanitizer build's leak check at exit is slow under load).
        for _ in $(seq 300); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    kill -0 "$pid" 2>/dev/null || ended=yes
    # What the screen looked like when a close went unanswered, for the failure's message.
    local still=""
    if [[ -n $win && -z $ended ]]; then
        still="its window $(xwininfo -id "$win" 2>/dev/null | sed -n 's/.*Map State: //p')"
        still+=", the active window $(xdotool getactivewindow 2>/dev/null || echo none) against $win"
    fi
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || code=$?
    local output
    output=$(cat "$work/stderr")
    local before=$failures
    if [[ -z $win ]]; then
        local state="was still running"
        [[ -z $ended ]] || state=$(ending "$code")
        failed "$label: no window opened; the program $state: $output"
        return
    fi
    [[ -n $ended ]] || failed "$label: the program did not end on Alt+F4 ($still)"
    [[ -z $ended ]] || ((code == 0)) || failed "$label: after Alt+F4 the program $(ending "$code")"
    baseline_width=${baseline_width:-$width}
    ((width == scale * baseline_width)) ||
        failed "$label: the window is $width pixels wide, not $scale × $baseline_width"
    if [[ -z $warning ]]; then
        [[ -z $output ]] || failed "$label: unexpected output: $output"
    elif [[ $(wc -l <"$work/stderr") != 1 || $output != "$name: "*"$warning"* ]]; then
        failed "$label: not one warning naming $warning: $output"
    fi
    ((failures > before)) || echo "ok: $label${output:+: $output}"
}

# Some cases need mount and network namespaces of their own: a user's own namespaces where that
# is allowed; otherwise, as root, the system's (a chroot, as the fresh systems of
# scripts/test-release.sh, may not make user namespaces). Without either a case is skipped, and
# says so.
if unshare --mount --net --map-root-user true 2>/dev/null; then
    namespaces=(unshare --mount --map-root-user)
elif (($(id -u) == 0)) && unshare --mount --net true 2>/dev/null; then
    namespaces=(unshare --mount)
else
    namespaces=()
fi
skip() { echo "skip: $1: unshare may not make mount and network namespaces here"; }

display_number=${DISPLAY#:}
display_number=${display_number%%.*}

# The display of the X session, as it is, and written with a leading zero.
opens "the X session's display" 1 "" "DISPLAY=$DISPLAY"
opens "the display written with a leading zero (DISPLAY=:0$display_number)" 1 "" \
    "DISPLAY=:0$display_number"

# A private /tmp without the server's socket file: the client reaches it through its abstract
# socket. Only the socket folder is made empty, so that a program that itself lies below /tmp
# (a build in a temporary clone) is still there.
if ((${#namespaces[@]})); then
    launcher=("${namespaces[@]}" sh -c \
        'mount -t tmpfs tmpfs /tmp/.X11-unix && exec "$@"' private-tmp)
    opens "a private /tmp without the X socket file" 1 ""
    launcher=()
else
    skip "a private /tmp without the X socket file"
fi

# Locales whose character type is not UTF-8, or that are not installed: the window opens without
# a word about the locale, which the toolkit needs as UTF-8 and would otherwise switch itself.
opens "LC_ALL=C" 1 "" LC_ALL=C
opens "no locale variables at all" 1 "" -u LC_ALL -u LANG -u LC_CTYPE
opens "LANG=C with LC_CTYPE=POSIX" 1 "" -u LC_ALL LANG=C LC_CTYPE=POSIX
opens "a locale that is not installed (LANG=xx_XX.UTF-8)" 1 "" -u LC_ALL LANG=xx_XX.UTF-8

# Good scale settings are used as they are; unusable ones are dropped with a warning.
opens "QT_SCALE_FACTOR=2" 2 "" QT_SCALE_FACTOR=2
opens "QT_SCREEN_SCALE_FACTORS=2" 2 "" QT_SCREEN_SCALE_FACTORS=2
for factor in -1 0 nan inf 1e9 2x; do
    opens "QT_SCALE_FACTOR=$factor" 1 "QT_SCALE_FACTOR=$factor" "QT_SCALE_FACTOR=$factor"
done
opens "QT_SCREEN_SCALE_FACTORS=inf" 1 "QT_SCREEN_SCALE_FACTORS=inf" QT_SCREEN_SCALE_FACTORS=inf
opens "QT_FONT_DPI=2147483647" 1 "QT_FONT_DPI=2147483647" QT_FONT_DPI=2147483647
opens "QT_SCALE_FACTOR=8 with QT_FONT_DPI=768, 64 times together" 1 "together" \
    QT_SCALE_FACTOR=8 QT_FONT_DPI=768

# No display at all, one with no server behind it, and the socket file of a server that died.
refuses "no display at all" "no display|DISPLAY is not set|xvfb-run" \
    -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
refuses "a display on a host with no server" "no display|DISPLAY=127.0.0.1:57|xvfb-run" \
    DISPLAY=127.0.0.1:57
# The socket file of a server that died. The server is made and killed in a network namespace
# and a socket folder of the case's own: a dead server's number is free at once, and a server
# that another test starts meanwhile, on this system or on another one of the host (whose X
# servers share the abstract sockets), would take it, and the program would open its window on
# that test's screen.
if ((${#namespaces[@]})); then
    launcher=("${namespaces[@]}" --net sh -c '
        mount -t tmpfs tmpfs /tmp/.X11-unix || exit 125
        Xvfb :7 -nolock -nolisten tcp >/dev/null 2>&1 &
        server=$!
        tries=0
        until [ -S /tmp/.X11-unix/X7 ] || [ $tries -ge 200 ]; do sleep 0.1; tries=$((tries + 1)); done
        kill -KILL $server 2>/dev/null
        wait $server 2>/dev/null
        [ -S /tmp/.X11-unix/X7 ] || { echo "no dead server left its socket file" >&2; exit 125; }
        exec "$@"' dead-server)
    refuses "the socket file of a server that died" "no display|DISPLAY=:7" DISPLAY=:7
    launcher=()
else
    skip "the socket file of a server that died"
fi

# Platforms that cannot open.
refuses "QT_QPA_PLATFORM=garbage" '"garbage"|QT_QPA_PLATFORM' QT_QPA_PLATFORM=garbage
refuses "Wayland without a compositor" "no display|wayland|WAYLAND_DISPLAY=nothing-here" \
    WAYLAND_DISPLAY=nothing-here QT_QPA_PLATFORM=wayland
refuses "Wayland without a runtime folder" "no display|wayland" \
    -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=nothing-here QT_QPA_PLATFORM=wayland

# The Wayland platform not installed: Qt's platform folder is replaced, in a mount namespace, by
# a copy without it.
platforms=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)/platforms
if ((${#namespaces[@]})) && [[ -d $platforms ]]; then
    mkdir "$work/platforms"
    find "$platforms" -maxdepth 1 -name '*.so' ! -name 'libqwayland*' -exec cp {} "$work/platforms" \;
    launcher=("${namespaces[@]}" sh -c 'mount --bind "$0" "$1" && shift && exec "$@"'
        "$work/platforms" "$platforms")
    refuses "the Wayland platform not installed" '"wayland"|qt6-wayland' QT_QPA_PLATFORM=wayland
    launcher=()
else
    skip "the Wayland platform not installed"
fi

# Resource limits. Where the hard limit allows, a soft limit too small for the toolkit is raised;
# where it does not, the program refuses with a sentence that names the limit, never a signal or
# a hang.
# The program is started with the standard streams alone open, as from a terminal, whatever the
# test runner left open.
limited() {
    launcher=(bash -c 'for fd in /proc/$$/fd/*; do
            fd=${fd##*/}; ((fd <= 2)) || eval "exec $fd>&-"; done
        ulimit '"$1"' && exec "$@"' limited)
}
limited "-S -s 64"
opens "a soft stack limit of 64 KB (ulimit -S -s 64)" 1 ""
limited "-S -n 5"
opens "a soft limit of 5 open files (ulimit -S -n 5)" 1 ""
limited "-s 64"
refuses "a stack of 64 KB (ulimit -s 64)" "stack|ulimit -s 64"
limited "-n 5"
refuses "5 open files (ulimit -n 5)" "files|ulimit -n 5"
# The address space. The toolkit does not survive running out of it (below about 110 MB it hung
# waiting for a thread it could not start, crashed, or could not paint), so the program asks for
# enough before the toolkit starts: a soft limit is raised, a hard one refused. The symbols are
# read whole before they are searched: a search that stops at its first match would end nm with
# SIGPIPE, which pipefail counts as no match.
symbols=$(nm -D "$program" 2>/dev/null || true)
if [[ $symbols == *__asan_init* ]]; then
    # The sanitizer's own reservations exceed any of these limits before the program runs.
    echo "skip: address space limits: the program is built with the address sanitizer"
else
    limited "-S -v 102400"
    opens "a soft address-space limit of 100 MB (ulimit -S -v 102400)" 1 ""
    for kib in 92160 102400 107520 204800; do
        limited "-v $kib"
        refuses "an address space of $((kib / 1024)) MB (ulimit -v $kib)" \
            "address space is limited to $((kib / 1024)) MB|ulimit -v $kib|at least 256 MB"
    done
    limited "-v 262144"
    opens "an address space of 256 MB, the least the program asks for (ulimit -v 262144)" 1 ""
fi
launcher=()

# A display of 256 colours: the toolkit would paint every widget black there.
fifo=$work/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x8 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
pseudo_colour=$!
read -r -t 20 pseudo_number <"$fifo" || pseudo_number=""
if [[ -n $pseudo_number ]]; then
    refuses "an 8-bit PseudoColor display" "8 bits|DISPLAY=:$pseudo_number" \
        "DISPLAY=:$pseudo_number"
else
    failed "no 8-bit X server could be started"
fi
kill "$pseudo_colour"
{ wait "$pseudo_colour"; } 2>/dev/null || true

# No runtime folder and no session bus: the program writes nothing and leaves no process behind,
# in a fresh home and temporary folder, and with TMPDIR naming a missing folder. The bus
# library's launch of a session bus for the display starts dbus-launch, which stays.
# The toolkit's own fallback runtime folders, and the program's, which bear its process number.
# Other tests' temporary files come and go while find looks, which it reports as errors.
runtime_folders() {
    { find / /tmp -maxdepth 1 \( -name 'runtime-*' -o -name "cipherdisk-runtime-${1:-}*" \) \
        2>/dev/null || true; } | sort
}
# Only a launcher for this session's display counts: the process list is shared with the tests
# beside this one, and with the other systems of the host.
bus_launchers() {
    local pid
    for pid in $(pgrep -f '^dbus-launch --autolaunch' || true); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY"; then
            echo "$pid"
        fi
    done | sort
}
for temporary in fresh missing; do
    mkdir "$work/home" "$work/tmp"
    tmpdir=$work/tmp
    [[ $temporary == fresh ]] || tmpdir=$work/missing
    before=$(runtime_folders)
    launchers=$(bus_launchers)
    opens "no XDG_RUNTIME_DIR or session bus, TMPDIR $temporary" 1 "" -u XDG_RUNTIME_DIR \
        -u DBUS_SESSION_BUS_ADDRESS "HOME=$work/home" "TMPDIR=$tmpdir"
    left=$(find "$work/home" "$work/tmp" -mindepth 1)
    [[ -z $left ]] || failed "TMPDIR $temporary: the program left files: $left"
    # Only a folder that appeared counts, and of the program's folders only its own: one that
    # went meanwhile, or another process's, was another test's, running beside this one.
    made=$(comm -13 <(echo "$before") <(runtime_folders "$opened_pid-"))
    [[ -z $made ]] || failed "TMPDIR $temporary: a runtime folder was made: $made"
    launched=$(comm -13 <(echo "$launchers") <(bus_launchers))
    if [[ -n $launched ]]; then
        failed "TMPDIR $temporary: a session bus was launched and left running"
        # It ends with the display too; the bus it started ends with it.
        kill -KILL $launched 2>/dev/null || true
    fi
    rm -rf "$work/home" "$work/tmp"
done
# Ended by SIGTERM, it leaves nothing behind either.
mkdir "$work/tmp"
env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS "TMPDIR=$work/tmp" "$program" 2>/dev/null &
pid=$!
if (wait_window "$pid" >/dev/null 2>&1); then
    kill -TERM "$pid"
    code=0
    wait "$pid" || code=$?
    left=$(find "$work/tmp" -mindepth 1)
    if [[ -n $left ]]; then
        failed "ended by SIGTERM, the program left: $left"
    else
        echo "ok: ended by SIGTERM, the program $(ending "$code") and left nothing"
    fi
else
    failed "no window opened for the SIGTERM case"
    kill -KILL "$pid" 2>/dev/null || true
fi
rm -rf "$work/tmp"

# The window destroyed by another client ends the program as a closed window does.
"$program" 2>"$work/stderr" &
pid=$!
if win=$(wait_window "$pid" 2>/dev/null); then
    xdotool windowclose "$win"
    code=0
    timeout 30 tail --pid="$pid" -f /dev/null || code=124
    if ((code == 124)); then
        failed "the window destroyed from outside: the program still runs"
        kill -KILL "$pid"
    fi
    wait "$pid" || code=$?
    ((code == 124)) || ((code == 0)) ||
        failed "the window destroyed from outside: the program $(ending "$code")"
    ((code != 0)) || echo "ok: the window destroyed from outside: exit code 0"
else
    failed "the window destroyed from outside: no window opened"
    kill -KILL "$pid" 2>/dev/null || true
fi

((failures == 0)) || fail "$failures checks failed"
