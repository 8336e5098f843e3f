#!/usr/bin/env bash
# systemd's own judgement of the lid guard's units: verifies one instance of
# the path and service templates in <folder> (configured with the build's
# helper, so its ExecStart exists). Exit 77 (skipped) without systemd-analyze.
set -euo pipefail
folder=$1
command -v systemd-analyze >/dev/null || { echo "systemd-analyze missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in path service; do
    cp "$folder/com.dovrel.lidguard@.$kind" "$work/"
    ln -s "com.dovrel.lidguard@.$kind" "$work/com.dovrel.lidguard@4242.$kind"
done
cd "$work"
output=$(SYSTEMD_UNIT_PATH="$work:" systemd-analyze verify ./com.dovrel.lidguard@4242.path \
    ./com.dovrel.lidguard@4242.service 2>&1) || { echo "$output"; exit 1; }
# verify reports some faults without failing; any line about our units is one.
if grep -q 'com.dovrel.lidguard' <<<"$output"; then
    echo "$output"
    exit 1
fi
