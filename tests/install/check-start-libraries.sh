#!/usr/bin/env bash
# The program maps at start only what it uses before its first window: Qt
# Network (with its TLS, proxy and Kerberos libraries) and PulseAudio's
# client come from their modules on first use. Neither the program nor any
# library it needs may pull them in; each module must, or this check reads
# the wrong thing.
# Arguments: <program> <folder of the built modules>
set -euo pipefail
program=$1 modules=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

command -v readelf >/dev/null || { echo "readelf is missing (package binutils)"; exit 77; }
[ -n "$(needed "$program")" ] || fail "no libraries read from $program"
for library in libQt6Network libpulse; do
    if needed "$program" | grep -q "^$library\."; then
        fail "$program needs $library itself"
    elif ldd "$program" | grep -q "^[[:space:]]*$library\."; then
        fail "a library $program needs pulls in $library: $(ldd "$program" | grep "$library" | tr -s ' \t' ' ')"
    fi
done
needed "$modules/libquellora_network.so" | grep -q '^libQt6Network\.' || fail "the network module does not need Qt Network"
needed "$modules/libquellora_pulse.so" | grep -q '^libpulse\.' || fail "the sound server module does not need libpulse"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "$program maps neither Qt Network nor PulseAudio at start"
