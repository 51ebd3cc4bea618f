#!/usr/bin/env bash
# layout_names.sh LAYOUTC LAYOUT PICTURES_DIR
# A misspelt name in the stored layout fails the build's layout compiler with its line: each case
# changes one word of the real layout and expects exit 1 and a message naming the line and the word.
set -euo pipefail
layoutc=$1 layout=$2 pictures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# The real layout compiles.
"$layoutc" "$layout" "$pictures" "$work/ok.bin" || { echo "FAIL: the real layout is refused"; exit 1; }

# sed expression | what the message must contain
cases=(
    's/object Image7: TImage/object Image7: TImagee/|class TImagee is not registered'
    's/^  ClientHeight = 582/  ClientHieght = 582/|TForm1 has no property ClientHieght'
    's/    AutoSize = True/    AutoSise = True/|TImage has no property AutoSise'
    's/OnChange = TrackBar1Change/OnChange = TrackBar1Chnage/|names TrackBar1Chnage, which is no method'
    's/object Edit1: TEdit/object Edit1: TTrackBar/|Edit1 is a TEdit in the form class, not a TTrackBar'
    's/object Edit1: TEdit/object Edit2: TEdit/|TForm1 needs a control Edit1'
    's/object Form1: TForm1/object Form1: TForm2/|form class TForm2 is not known'
    's/^  ClientHeight = 582/  ClientHeight = -5/|Form1.ClientHeight = -5 is outside the range'
)
for c in "${cases[@]}"; do
    expression=${c%%|*} want=${c#*|}
    sed "$expression" "$layout" >"$work/bad.layout"
    cmp -s "$layout" "$work/bad.layout" && { echo "FAIL: '$expression' changed nothing"; status=1; continue; }
    # The line of the first changed line.
    line=$({ cmp "$layout" "$work/bad.layout" || true; } | sed -E "s/.* line ([0-9]+).*/\\1/")
    code=0
    message=$("$layoutc" "$work/bad.layout" "$pictures" "$work/bad.bin" 2>&1) || code=$?
    if [[ $code != 1 ]]; then
        echo "FAIL: '$expression' gave exit $code"; status=1
    elif [[ $message != *"$want"* ]]; then
        echo "FAIL: '$expression' said: $message"; status=1
    elif [[ $want != *"needs a control"* && $want != *"not known"* && $message != *"line $line:"* ]]; then
        echo "FAIL: '$expression' did not name line $line: $message"; status=1
    else
        echo "ok: $message"
    fi
done
exit "$status"
