#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are not yet
# present: those of its Build and Run sections; with --tests also its Test
# section and one sound server for the tests: PipeWire's where the machine's
# PulseAudio service is PipeWire's (pipewire-pulse is installed, as on GNOME
# and KDE), PulseAudio's elsewhere; with --both-sound-servers (CI) both,
# unless pipewire-audio is installed, which excludes PulseAudio's.
# It never removes a package: where apt would remove one to install these, it
# installs nothing and says which, and why.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tests=0
both=0
for argument in "$@"; do
    case $argument in
    --tests) tests=1 ;;
    --both-sound-servers) tests=1 both=1 ;;
    *)
        echo "usage: install-deps.sh [--tests] [--both-sound-servers]" >&2
        exit 2
        ;;
    esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
sections=(Build Run)
if [ "$tests" -eq 1 ]; then
    sections+=(Test)
    if [ "$both" -eq 1 ] && ! installed pipewire-audio; then
        sections+=("Test on PipeWire" "Test on PulseAudio")
    elif [ "$both" -eq 1 ]; then
        # pipewire-audio and pulseaudio exclude each other: a desktop's
        # PipeWire stays, and the tests prove the sound on it alone.
        echo "install-deps.sh: pipewire-audio is installed, which pulseaudio would remove: the sound tests run on PipeWire alone" >&2
        sections+=("Test on PipeWire")
    elif installed pipewire-pulse; then
        sections+=("Test on PipeWire")
    else
        sections+=("Test on PulseAudio")
    fi
fi
mapfile -t wanted < <(awk -v sections="$(printf '%s\n' "${sections[@]}")" '
    BEGIN { count = split(sections, names, "\n"); for (i = 1; i <= count; i++) chosen[names[i]] = 1 }
    /^#/ { sub(/^# */, ""); section = $0; next }
    NF && (section in chosen) { print $1 }' "$here/packages.txt")
missing=()
for pkg in "${wanted[@]}"; do
    installed "$pkg" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
# What apt would remove to install them: "Remv <package> ..." lines.
removals() { apt-get install -s --no-install-recommends "$@" | sed -n 's/^Remv \([^ ]*\).*/\1/p' | sort -u; }
removed=$(removals "${missing[@]}")
if [ -n "$removed" ]; then
    {
        echo "install-deps.sh: installing what is missing would remove $(paste -sd' ' <<<"$removed"); nothing was installed."
        for pkg in "${missing[@]}"; do
            culprits=$(removals "$pkg" | paste -sd' ')
            [ -z "$culprits" ] || echo "  $pkg would remove: $culprits"
        done
        if printf '%s\n' "${missing[@]}" | grep -qx pulseaudio; then
            echo "The tests need no pulseaudio where PipeWire's PulseAudio service (pipewire-pulse) is installed:"
            echo "they run their sound server on PipeWire; only --both-sound-servers (CI) asks for both."
        fi
        echo "Install what you choose yourself (apt-get install --no-install-recommends <package>...), or remove"
        echo "the packages named above yourself if you mean to, then run the command again."
    } >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
