#!/usr/bin/env bash
# throw_recorder.sh PROGRAM TOOL
# Only executables record their throw sites, through the linker's --wrap: the program has the
# recorder, a tool such as the layout compiler does not, and neither defines the runtime's own
# throw entry, so nothing that links the libraries has its throws intercepted.
set -euo pipefail
program=$1 tool=$2
# The symbol lists are read whole before they are searched: a search that stops at its first
# match would end nm early, and pipefail would take nm's broken pipe for a failure.
defined() { nm --defined-only "$1" | awk '{print $3}'; }
program_symbols=$(defined "$program")
tool_symbols=$(defined "$tool")
has() { grep -qx -- "$2" <<<"$1"; }
# A sanitizer linked in statically (clang's) brings its own interceptor of the throw entry, under
# that name too: the runtime's, not a throw entry of ours.
own_throw_entry() { has "$1" '__cxa_throw' && ! has "$1" '__interceptor___cxa_throw'; }
has "$program_symbols" '__wrap___cxa_throw' || { echo "FAIL: $program records no throws"; exit 1; }
if has "$tool_symbols" '__wrap___cxa_throw' || own_throw_entry "$tool_symbols"; then
    echo "FAIL: $tool defines a throw entry of its own"
    exit 1
fi
if own_throw_entry "$program_symbols"; then
    echo "FAIL: $program defines the runtime's throw entry"
    exit 1
fi
echo "ok"
