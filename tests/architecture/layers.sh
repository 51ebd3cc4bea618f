#!/usr/bin/env bash
# layers.sh SOURCE_DIR BUILD_DIR
# The layers keep their direction: the program's own code (unit1/, app/) and the neutral folders of
# platform/ include no toolkit or window-system header, and the build gives them no toolkit
# include path, so a wrong-way include does not even compile. Only platform/qt includes Qt, only
# platform/win32 includes the Win32 API, and only platform/web calls into the browser's page.
set -euo pipefail
src=$1 build=$2
neutral=(app unit1 platform/core platform/codecs platform/forms platform/graphics platform/backend
    platform/slider platform/controls platform/application platform/headless)
status=0

# A toolkit or window-system header: Qt's (<QWidget>, <QtCore/...>, <qglobal.h>), the Win32 API's,
# X11's, Wayland's, Emscripten's or the web back end's calls into the page.
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|Qt[A-Za-z]*/|q[a-z]+\.h|windows\.h|winuser\.h|wingdi\.h|commctrl\.h|X11/|wayland-|emscripten|platform/web/)'
for dir in "${neutral[@]}"; do
    if hits=$(grep -rnE "$pattern" "$src/$dir" --include='*.h' --include='*.cpp'); then
        echo "FAIL: a neutral file includes a toolkit header:"
        echo "$hits"
        status=1
    fi
done
if hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](windows\.h|commctrl\.h)' \
    "$src/platform/qt"); then
    echo "FAIL: the Qt back end includes the Win32 API:"; echo "$hits"; status=1
fi
if [[ -d $src/platform/win32 ]] &&
    hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$src/platform/win32"); then
    echo "FAIL: the Win32 back end includes Qt:"; echo "$hits"; status=1
fi
if [[ -d $src/platform/web ]] &&
    hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|windows\.h|commctrl\.h|platform/(qt|win32)/)' \
        "$src/platform/web"); then
    echo "FAIL: the web back end includes another toolkit or back end:"; echo "$hits"; status=1
fi
# The page is called only from the web back end: nothing else declares or calls its functions.
if hits=$(grep -rnE '\bweb_[a-z_]+\(' "$src/app" "$src/unit1" "$src/platform/qt" \
    "$src/platform/win32" "${neutral[@]/#/$src/}" --include='*.h' --include='*.cpp'); then
    echo "FAIL: the page is called from outside the web back end:"; echo "$hits"; status=1
fi

# The compile commands of the neutral sources carry no Qt include path.
commands=$build/compile_commands.json
[[ -f $commands ]] || { echo "FAIL: $commands is missing"; exit 1; }
checked=0
while IFS= read -r line; do
    file=$(sed -E 's/.*"file": "([^"]*)".*/\1/' <<<"$line")
    for dir in "${neutral[@]}"; do
        if [[ $file == "$src/$dir/"* ]]; then
            checked=$((checked + 1))
            if grep -q -i 'qt6' <<<"$line"; then
                echo "FAIL: $file is compiled with a Qt include path"
                status=1
            fi
        fi
    done
done < <(awk '
    /^[[:space:]]*"command":/ { command = $0 }
    /^[[:space:]]*"file":/ { print "{\"file\": " substr($0, index($0, ":") + 2) " " command }
' "$commands")
[[ $checked -gt 0 ]] || { echo "FAIL: no neutral source found among the compile commands"; exit 1; }
[[ $status == 0 ]] && echo "ok: the neutral layers include no toolkit header and see no Qt path"
exit "$status"
