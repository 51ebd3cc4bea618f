# Functions the set-up scripts share (sourced, not run): installing missing Debian packages, and
# Debian's own source of libjpeg-turbo, which the cross builds compile for their targets.
source "$(dirname "${BASH_SOURCE[0]}")/stages.sh"

# How long the set-up waits for another apt or dpkg (the system's own unattended upgrades, a
# package manager the user has open) to let go of dpkg's lock before it gives up, in seconds.
dpkg_lock_limit=${CIPHERDISK_DPKG_LOCK_WAIT:-900}
# apt-get itself waits too, for the moment between the look below and its own locking.
apt_lock_wait=(-o "DPkg::Lock::Timeout=$dpkg_lock_limit")

# dpkg_lock_holder: the process that holds one of dpkg's or apt's locks, as "PID (NAME)", from the
# kernel's table of file locks (which anyone may read, and which needs no tool beyond the base
# system); nothing, with status 1, when none is held.
dpkg_lock_holder() {
    local file inode pid
    for file in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
        /var/cache/apt/archives/lock; do
        inode=$(stat -c %i "$file" 2>/dev/null) || continue
        pid=$(awk -v inode="$inode" '{
                for (i = 2; i < NF; i++)
                    if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/) {
                        split($i, id, ":"); if (id[3] == inode) { print $(i - 1); exit } } }' \
            /proc/locks 2>/dev/null)
        if [[ -n $pid ]]; then
            echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo "gone"))"
            return 0
        fi
    done
    return 1
}

# wait_for_dpkg WHO: waits while another program holds dpkg's or apt's lock, saying so once with
# the holder and the limit, and ends the script with a sentence when the limit has passed.
wait_for_dpkg() {
    local who=$1 holder waited=0
    holder=$(dpkg_lock_holder) || return 0
    echo "$who: waiting for dpkg's lock, which process $holder holds (another installation;" \
        "at most $((dpkg_lock_limit / 60)) min)"
    while holder=$(dpkg_lock_holder); do
        if ((waited >= dpkg_lock_limit)); then
            echo "$who: dpkg's lock is still held by process $holder after" \
                "$((dpkg_lock_limit / 60)) min; let that installation finish, then run this" \
                "again (CIPHERDISK_DPKG_LOCK_WAIT sets the wait in seconds)" >&2
            exit 1
        fi
        sleep 5
        waited=$((waited + 5))
    done
    echo "$who: dpkg's lock is free after $waited s"
}

# install_missing WHO PACKAGE...: installs those of the packages that are not installed, with
# apt-get through sudo when not run as root. WHO names the script in its messages. It first says
# what it installs and apt-get's own figures (how many packages with their dependencies, what it
# downloads, what the disk takes); dpkg's lines go to a log, and a count of the packages shows
# how far the installation has got.
install_missing() {
    local who=$1 installed missing=() p
    shift
    mapfile -t installed < <(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' "$@" \
        2>/dev/null | sed -n 's/^ii *//p')
    for p in "$@"; do
        [[ " ${installed[*]} " == *" $p "* ]] || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "$who: installing packages needs root or sudo, and neither is available;" \
                "as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "$who: installing ${missing[*]}"
    wait_for_dpkg "$who"
    "${sudo[@]}" apt-get "${apt_lock_wait[@]}" update -qq
    # Only the missing packages are named, so that the plan changes no package's marks.
    local plan total
    plan=$("${sudo[@]}" apt-get "${apt_lock_wait[@]}" install --print-uris -y --no-install-recommends "${missing[@]}")
    grep -E "newly installed|^Need to get|^After this operation" <<<"$plan" |
        sed "s/^/$who: /" || true
    total=$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' <<<"$plan")
    # Without a terminal, debconf would say at every package that it falls back to another
    # front end; it is told the one to use.
    wait_for_dpkg "$who"
    stage "$who" "installing ${total:-the} packages" "$(stage_log "$who-install")" \
        "progress_packages ${total:-?}" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get "${apt_lock_wait[@]}" install -y --no-install-recommends "${missing[@]}" || exit 1
}

# unpack_libjpeg_source WHO VERSION WORK: fetches Debian's libjpeg-turbo source of that version
# into WORK through a private deb-src list made from the machine's own sources (so that neither
# root nor a change to the machine's apt set-up is needed), unpacks it there and applies Debian's
# patches, so that the library is the Linux one's code, fixes included. Prints the source folder.
# Only the two tarballs are fetched, each checked against the hash in the release's signed source
# index: a mirror may serve them without the package's .dsc (Debian 13's 2.1.5-4 once was), and
# the tarballs and the patch series are all that the build takes from the package.
unpack_libjpeg_source() {
    local who=$1 version=$2 work=$3 apt=$3/apt upstream
    upstream=${version#*:}
    upstream=${upstream%-*}
    mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial" "$work/source"
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >"$apt/sources/debian-src.sources"
    fi
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt/sources/debian-src.list"
    fi
    local options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -qq)
    # As root apt would hand the download to its unprivileged user, who may not write here.
    if [[ $(id -u) -eq 0 ]]; then options+=(-o APT::Sandbox::User=root); fi
    local uris="" uri file hash fetched=0
    if apt-get "${options[@]}" --error-on=any update >&2; then
        uris=$(apt-get "${options[@]}" source --print-uris "libjpeg-turbo=$version" 2>/dev/null) ||
            uris=""
    fi
    while read -r uri file _ hash; do
        [[ $file == *.orig.tar.gz || $file == *.debian.tar.xz ]] || continue
        /usr/lib/apt/apt-helper "${options[@]}" download-file "${uri//\'/}" \
            "$work/source/$file" "$hash" >&2 || break
        fetched=$((fetched + 1))
    done <<<"$uris"
    if ((fetched != 2)); then
        echo "$who: could not fetch Debian's source of libjpeg-turbo $version (the Linux" \
            "library's version: its .orig.tar.gz and .debian.tar.xz) through deb-src entries made" \
            "from the machine's apt sources; check that those sources are reachable and still" \
            "hold that version." >&2
        exit 1
    fi
    local source=$work/libjpeg-turbo-$upstream
    tar -xzf "$work/source/libjpeg-turbo_$upstream.orig.tar.gz" -C "$work"
    tar -xJf "$work/source/libjpeg-turbo_${version#*:}.debian.tar.xz" -C "$source"
    local patch
    while read -r patch _; do
        [[ -z $patch || $patch == \#* ]] && continue
        patch -s -p1 -d "$source" <"$source/debian/patches/$patch"
    done <"$source/debian/patches/series"
    echo "$source"
}

# build_once DEPS NAME KEY COMMAND...: runs COMMAND unless DEPS/NAME.stamp says NAME was built from
# KEY (its source version and the compiler's), then writes the stamp.
build_once() {
    local deps=$1 name=$2 key=$3
    shift 3
    [[ -f $deps/$name.stamp && $(<"$deps/$name.stamp") == "$key" ]] && return 0
    rm -f "$deps/$name.stamp"
    "$@"
    echo "$key" >"$deps/$name.stamp"
}
