#!/usr/bin/env bash
# systemd's offline rating of how exposed the lid guard's root service is:
# rates one instance of the service template in <folder> and fails above the
# ceiling. Exit 77 (skipped) without systemd-analyze.
set -euo pipefail
folder=$1
ceiling=2.0
command -v systemd-analyze >/dev/null || { echo "systemd-analyze missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$folder/com.dovrel.lidguard@.service" "$work/"
ln -s com.dovrel.lidguard@.service "$work/com.dovrel.lidguard@4242.service"
cd "$work"
output=$(SYSTEMD_UNIT_PATH="$work:" systemd-analyze security --offline=true --no-pager \
    ./com.dovrel.lidguard@4242.service 2>&1) || true
level=$(sed -n 's/.*Overall exposure level for com\.dovrel\.lidguard@4242\.service: \([0-9.]*\).*/\1/p' <<<"$output")
if [[ -z $level ]]; then
    echo "$output"
    echo "no overall exposure level in systemd-analyze's answer"
    exit 1
fi
if ! awk -v level="$level" -v ceiling="$ceiling" 'BEGIN { exit !(level <= ceiling) }'; then
    echo "$output"
    echo "exposure $level is above $ceiling"
    exit 1
fi
echo "exposure $level (ceiling $ceiling)"
