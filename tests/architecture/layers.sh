#!/usr/bin/env bash
# layers.sh SOURCE_DIR BUILD_DIR
# The layers keep their direction, as layers.txt beside this script says folder by folder: what a
# folder's files may include of the project's other folders, and whose toolkit or system headers.
# A folder without a toolkit is compiled with no include path outside the project either, so a
# wrong-way include does not even compile.
set -euo pipefail
src=$1 build=$2
here=$(dirname "$0")
status=0

# The headers of each toolkit or system, as an extended pattern of what follows #include.
declare -A headers=(
    [qt]='Q[A-Za-z]|Qt[A-Za-z]*/|q[a-z]+\.h|X11/|xcb/|wayland-'
    [win32]='windows\.h|winuser\.h|wingdi\.h|commctrl\.h|oleacc\.h|ole2\.h|objbase\.h|shellapi\.h|uxtheme\.h'
    [web]='emscripten'
    [posix]='unistd\.h|dirent\.h|link\.h|langinfo\.h|strings\.h|sys/'
)
any_toolkit=$(IFS='|'; echo "${headers[*]}")
# The project's own folders, as an include names them.
project='(app|unit1|platform|tests|tools|fuzz|bench)/'

declare -A allowed toolkit
folders=()
while read -r folder kit rest; do
    [[ -z $folder || $folder == \#* ]] && continue
    folders+=("$folder")
    toolkit[$folder]=$kit
    allowed[$folder]="$folder $rest"
done < "$here/layers.txt"

for folder in "${folders[@]}"; do
    [[ -d $src/$folder ]] || { echo "FAIL: layers.txt names $folder, which is missing"; status=1; continue; }
    # Each file of the folder itself, not of a folder below it that has its own row.
    while IFS= read -r file; do
        sub=${file#"$src/"}
        owner=$folder
        for other in "${folders[@]}"; do
            [[ $other != "$folder" && $other == "$folder/"* && $sub == "$other/"* ]] && owner=$other
        done
        [[ $owner == "$folder" ]] || continue
        while IFS= read -r hit; do
            line=${hit%%:*}
            name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"${hit#*:}")
            if [[ $name =~ ^$project ]]; then
                ok=0
                for prefix in ${allowed[$folder]}; do
                    [[ $name == "$prefix/"* ]] && ok=1
                done
                [[ $ok == 1 ]] || { echo "FAIL: $sub:$line includes $name, which $folder may not"; status=1; }
            elif [[ $name =~ ^($any_toolkit) ]]; then
                mine=
                for kit in ${toolkit[$folder]//,/ }; do
                    [[ $kit != - ]] && mine+="${mine:+|}${headers[$kit]}"
                done
                if [[ -z $mine ]] || ! [[ $name =~ ^($mine) ]]; then
                    echo "FAIL: $sub:$line includes $name, a header of a toolkit or system $folder may not use"
                    status=1
                fi
            fi
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
    done < <(find "$src/$folder" -type f \( -name '*.h' -o -name '*.cpp' \))
done

# The page is called only from the web back end: nothing else declares or calls its functions.
for folder in "${folders[@]}"; do
    [[ ${toolkit[$folder]} == web ]] && continue
    if hits=$(grep -rnE '\bweb_[a-z_]+\(' "$src/$folder" --include='*.h' --include='*.cpp'); then
        echo "FAIL: the page is called from outside the web back end:"; echo "$hits"; status=1
    fi
done

# The compile commands of the folders without a toolkit carry no include path outside the
# project's source and build trees: no toolkit's, whichever it is.
commands=$build/compile_commands.json
[[ -f $commands ]] || { echo "FAIL: $commands is missing"; exit 1; }
checked=0
while IFS= read -r line; do
    file=$(sed -E 's/.*"file": "([^"]*)".*/\1/' <<<"$line")
    for folder in "${folders[@]}"; do
        [[ ${toolkit[$folder]} == - && $file == "$src/$folder/"* ]] || continue
        checked=$((checked + 1))
        for path in $(grep -oE '(-I|-isystem )[^ "]+' <<<"$line" | sed -E 's/^(-I|-isystem )//'); do
            if [[ $path != "$src" && $path != "$src/"* && $path != "$build" && $path != "$build/"* ]]; then
                echo "FAIL: $file is compiled with the include path $path"
                status=1
            fi
        done
        break
    done
done < <(awk '
    /^[[:space:]]*"command":/ { command = $0 }
    /^[[:space:]]*"file":/ { print "{\"file\": " substr($0, index($0, ":") + 2) " " command }
' "$commands")
[[ $checked -gt 0 ]] || { echo "FAIL: no neutral source found among the compile commands"; exit 1; }
[[ $status == 0 ]] && echo "ok: every folder includes only what layers.txt allows it; the neutral ones see no outside path"
exit "$status"
