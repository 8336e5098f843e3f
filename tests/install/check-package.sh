#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it: its control
# fields and dependencies, every file's place, owner and mode, and its
# maintainer scripts, by installing it with dpkg into a throw-away root and
# removing it again.
# Arguments: <build folder> <packages list> <prefix> <bindir> <libdir> <libexecdir> <datadir>
#            <unit dir> <polkit actions dir> <lid guard base folder>
set -euo pipefail
build=$1 packages=$2 prefix=$3 bindir=$4 libdir=$5 libexecdir=$6 datadir=$7 unitdir=$8 polkitdir=$9 base=${10}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# cpack stages and writes into the throw-away folder, never into the build's.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}
debs=("$work"/out/dovrel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single dovrel package"; ls "$work/out"; exit 1; }
deb=${debs[0]}

# Control fields: the run packages from the list, and the libraries the
# binaries link as dpkg-shlibdeps found them.
[ "$(dpkg-deb -f "$deb" Package)" = dovrel ] || fail "the package is not called dovrel"
depends=$(dpkg-deb -f "$deb" Depends)
run_packages=$(awk '/^# /{section=$2; next} section=="Run" && NF {print $1}' "$packages")
for needed in $run_packages libc6 libqt6widgets6 libpulse0 libsystemd0; do
    grep -Eq "(^|, )$needed( \(|,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# Every file root's, nothing writable by others, nothing setuid; the helper,
# its install program and the program executable, the rest plain files.
listing=$(dpkg-deb -c "$deb")
while read -r mode owner _ _ _ path _; do
    [ "$owner" = root/root ] || fail "$path belongs to $owner"
    [[ ${mode:5:1} != w && ${mode:8:1} != w ]] || fail "$path is writable by others: $mode"
    [[ $mode != *[sS]* ]] || fail "$path has a set-id bit: $mode"
done <<<"$listing"
expect() {
    local wanted_mode=$1 path=$2
    local mode
    mode=$(awk -v path="./${path#/}" '$6 == path {print $1}' <<<"$listing")
    [ -n "$mode" ] || { fail "the package lacks $path"; return; }
    [ "$mode" = "$wanted_mode" ] || fail "$path has mode $mode, not $wanted_mode"
}
expect -rwxr-xr-x "$prefix/$bindir/dovrel"
expect -rwxr-xr-x "$prefix/$libexecdir/dovrel/com.dovrel.lidguard"
expect -rwxr-xr-x "$prefix/$libexecdir/dovrel/com.dovrel.lidguard-install"
expect -rw-r--r-- "$unitdir/com.dovrel.lidguard@.path"
expect -rw-r--r-- "$unitdir/com.dovrel.lidguard@.service"
expect -rw-r--r-- "$polkitdir/com.dovrel.lidguard.policy"
expect -rw-r--r-- "$prefix/$datadir/applications/com.dovrel.app.desktop"
expect -rw-r--r-- "$prefix/$datadir/icons/hicolor/256x256/apps/com.dovrel.app.png"
expect -rw-r--r-- "$prefix/$datadir/dovrel/Sounds/dov-up.wav"
for module in libquellora_ffmpeg.so libquellora_webvideo.so libquellora_location.so libquellora_updatecrypto.so \
    libquellora_network.so libquellora_pulse.so; do
    grep -qF " ./${prefix#/}/$libdir/dovrel/$module" <<<"$listing" || fail "the package lacks the module $module"
done

# No installed file holds the build folder's path.
dpkg-deb -x "$deb" "$work/contents"
"$(dirname "$0")/find-build-path.sh" "$build" "$work/contents" || fail "the package holds the build folder's path"

# The maintainer scripts reload systemd and start nothing.
dpkg-deb -e "$deb" "$work/control"
for script in postinst prerm postrm; do
    [ -x "$work/control/$script" ] || { fail "no executable $script"; continue; }
    sh -n "$work/control/$script" || fail "$script is no valid shell script"
done
grep -q 'daemon-reload' "$work/control/postinst" || fail "postinst does not reload systemd"
if grep -Eq 'systemctl +(start|restart|enable)' "$work/control/postinst"; then
    fail "postinst starts or enables a unit"
fi

# Installed into a throw-away root and removed, with a user's lid guard
# turned on meanwhile: the removal takes the helper's state and the user's
# enabled watch with it.
root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
dpkg_in_root=(dpkg --root="$root" --force-script-chrootless --force-depends --force-not-root --log=/dev/null)
# An earlier version's state: a listable requests folder and a status file
# in sight of every user, which the upgrade closes and removes.
mkdir -p "$root$base/requests/1000"
chmod 0755 "$root$base/requests"
echo 'state=stopped' >"$root$base/helper-status-1000"
"${dpkg_in_root[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { fail "dpkg cannot install the package"; cat "$work/dpkg.log"; }
[ -x "$root/$prefix/$libexecdir/dovrel/com.dovrel.lidguard" ] || fail "dpkg installed no helper"
[ "$(stat -c %a "$root$base/requests")" = 711 ] || fail "the requests folder is still listable after an upgrade"
[ ! -e "$root$base/helper-status-1000" ] || fail "an earlier status file in sight of every user is left"
mkdir -p "$root$base/requests/1000" "$root$unitdir/paths.target.wants"
echo '{}' >"$root$base/requests/1000/request.json"
touch "$root$base/owns-sleep-override"
ln -s "$unitdir/com.dovrel.lidguard@.path" "$root$unitdir/paths.target.wants/com.dovrel.lidguard@1000.path"
"${dpkg_in_root[@]}" -r dovrel >>"$work/dpkg.log" 2>&1 || { fail "dpkg cannot remove the package"; cat "$work/dpkg.log"; }
[ ! -e "$root$base" ] || fail "the helper's state is left after removal: $(find "$root$base")"
[ ! -L "$root$unitdir/paths.target.wants/com.dovrel.lidguard@1000.path" ] || fail "a user's lid guard watch is left enabled"
for left in "$root/$prefix/$bindir/dovrel" "$root$unitdir/com.dovrel.lidguard@.service" "$root$polkitdir/com.dovrel.lidguard.policy"; do
    [ ! -e "$left" ] || fail "${left#"$root"} is left after removal"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "package $(basename "$deb") checked"
