#!/usr/bin/env bash
# wine-run.sh PROGRAM.exe [ARGS...]
#     Runs a Windows program under Wine with its arguments, standard streams and exit code. It
#     needs no display unless the program opens windows (see tests/win32/wine-xsession.sh).
# wine-run.sh --prepare
#     Creates the test run's prefix (CIPHERDISK_WINEPREFIX) and starts its Wine server now, so
#     that the first program does not wait for it (about 13 s, beyond CTest's test discovery's
#     default limit of 5 s).
# wine-run.sh --session-prefix
#     Makes a prefix for one X session and prints its path (see below).
# wine-run.sh --stop [PREFIX]
#     Ends the Wine processes of PREFIX (by default the test run's, CIPHERDISK_WINEPREFIX) and
#     removes it when this script made it.
#
# The Wine prefix (Wine's C: drive and registry) a program runs in is, in this order:
#   - WINEPREFIX, when set: used as it is;
#   - CIPHERDISK_WINEPREFIX, when set: the prefix shared by one test run. The first program to
#     run creates it (about 13 s) while later ones wait on its lock, and all reuse it;
#   - otherwise a prefix made for this one program and removed after it.
#
# Programs in one prefix share one Wine server, and with it one foreground window: two windows
# shown at once on two X servers take the keyboard from each other. So each X session gets a
# session prefix with a registry and a Wine server of its own, sharing the run prefix's C: drive.
set -euo pipefail

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# Wine's own diagnostics would mix with the program's output, which tests compare.
export WINEDEBUG=-all

# Marks a prefix this script made (which it may remove) and one that is ready for programs.
made_here=.cipherdisk-prefix
ready=.cipherdisk-ready

# Creates a prefix without a display, so that no set-up window opens, and without offering to
# install Wine's .NET and HTML runtimes, which none of our programs use.
#
# A crash must end the program with its exception code (an access violation exits with 5, the
# code's low byte). Wine's own crash debugger prints a backtrace but then ends the program with
# exit code 0 about one time in three, so a crash would pass as success; a debugger that cannot
# start leaves only Wine's one-line "Unhandled page fault ... at address" report and the code.
#
# Waiting for the Wine server to end writes the registry to disk for session prefixes to copy.
init_prefix() {
    local debugger='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
    touch "$1/$made_here"
    env -u DISPLAY WINEPREFIX="$1" WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot -i \
        >/dev/null 2>&1
    env -u DISPLAY WINEPREFIX="$1" "$wine" reg add "$debugger" /v Debugger /d none.exe /f \
        >/dev/null 2>&1
    WINEPREFIX="$1" "$wineserver" -w
    touch "$1/$ready"
}

# Creates the test run's prefix on first use; callers that come meanwhile wait on its lock.
ensure_run_prefix() {
    local prefix=$CIPHERDISK_WINEPREFIX
    [[ -f $prefix/$ready ]] && return
    mkdir -p "$prefix"
    exec 8<"$prefix"
    flock 8
    # The lock stays with this script: Wine's processes, its server above all, must not inherit
    # it, or it would be held for as long as the server lives.
    [[ -f $prefix/$ready ]] || init_prefix "$prefix" 8<&-
    exec 8<&-
}

# A prefix of its own registry and drive letters, whose C: is the base prefix's C: drive.
make_session_prefix() {
    local base=$1 session link
    session=$(mktemp -d)
    mkdir "$session/dosdevices"
    for link in "$base"/dosdevices/*; do
        ln -s "$(readlink -m "$link")" "$session/dosdevices/${link##*/}"
    done
    # With the base's update stamp Wine does not rebuild the shared C: drive for this prefix.
    cp "$base"/*.reg "$base/.update-timestamp" "$session/"
    touch "$session/$made_here"
    echo "$session"
}

# Starts the prefix's Wine server and Wine's own background processes from here, with no
# standard streams, unless they are running. Started by a program under test instead, they would
# keep its output pipes open for as long as they live, and CTest waits for those pipes to close:
# each test then took about 4 s instead of 0.2 s. The server ends after five idle minutes; a server
# that has ended is started again the same way.
ensure_server() {
    exec 7<"$WINEPREFIX"
    flock 7
    if "$wineserver" -p300 </dev/null >/dev/null 2>&1 7<&-; then
        "$wine" wineboot </dev/null >/dev/null 2>&1 7<&-
    fi
    exec 7<&-
}

stop_prefix() {
    local prefix=$1
    [[ -n $prefix && -d $prefix ]] || return 0
    WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    WINEPREFIX=$prefix "$wineserver" -w 2>/dev/null || true
    # Only a prefix this script made, or an empty folder given for one, is removed.
    if [[ -f $prefix/$made_here || -z $(ls -A "$prefix") ]]; then
        rm -rf "$prefix"
    fi
}

case ${1:-} in
    --stop)
        # An empty PREFIX means none, not the run's.
        if (($# >= 2)); then stop_prefix "$2"; else stop_prefix "${CIPHERDISK_WINEPREFIX:-}"; fi
        exit 0
        ;;
    --prepare)
        if [[ -z ${CIPHERDISK_WINEPREFIX:-} ]]; then
            echo "wine-run.sh: --prepare needs CIPHERDISK_WINEPREFIX, the test run's prefix" >&2
            exit 2
        fi
        ensure_run_prefix
        WINEPREFIX=$CIPHERDISK_WINEPREFIX ensure_server
        exit 0
        ;;
    --session-prefix)
        if [[ -n ${WINEPREFIX:-} ]]; then
            make_session_prefix "$WINEPREFIX"
        elif [[ -n ${CIPHERDISK_WINEPREFIX:-} ]]; then
            ensure_run_prefix
            make_session_prefix "$CIPHERDISK_WINEPREFIX"
        else
            echo "wine-run.sh: a session prefix needs CIPHERDISK_WINEPREFIX or WINEPREFIX" >&2
            exit 2
        fi
        exit 0
        ;;
    "" | --*)
        echo "usage: wine-run.sh PROGRAM.exe [ARGS...] | --prepare | --session-prefix |" \
            "--stop [PREFIX]" >&2
        exit 2
        ;;
esac

throwaway=""
if [[ -n ${WINEPREFIX:-} ]]; then
    if [[ ! -d $WINEPREFIX ]]; then
        echo "wine-run.sh: the Wine prefix $WINEPREFIX (WINEPREFIX) does not exist" >&2
        exit 2
    fi
elif [[ -n ${CIPHERDISK_WINEPREFIX:-} ]]; then
    ensure_run_prefix
    export WINEPREFIX=$CIPHERDISK_WINEPREFIX
else
    throwaway=$(mktemp -d)
    trap 'stop_prefix "$throwaway"' EXIT
    export WINEPREFIX=$throwaway
    init_prefix "$WINEPREFIX"
fi
ensure_server

if [[ -z $throwaway ]]; then
    exec "$wine" "$@"
fi
status=0
"$wine" "$@" || status=$?
exit "$status"
