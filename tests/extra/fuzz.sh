#!/usr/bin/env bash
# Fuzzes the state-file decoder with libFuzzer for a short fixed time, starting
# from the state fixtures. A crash, a sanitizer report or a document that does
# not survive a write and a read fails the test run.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build-fuzz"
seconds=${QUELLORA_FUZZ_SECONDS:-20}
sanitizers=address,undefined

cmake -S "$top" -B "$build" -G Ninja -DQUELLORA_FUZZ=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer -gline-tables-only" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" >/dev/null
cmake --build "$build" -j "$(nproc)" --target state_file_fuzzer >/dev/null

corpus=$(mktemp -d /tmp/quellora-fuzz.XXXXXX)
trap 'rm -rf "$corpus"' EXIT
# The fixture folders share file names: each seed keeps its folder's name.
for kind in good bad golden; do
    for seed in "$top"/tests/fixtures/state/"$kind"/*; do
        cp "$seed" "$corpus/$kind-$(basename "$seed")"
    done
done

echo "Fuzzing the state-file decoder for ${seconds} s"
cd "$corpus"
if ! "$build/bin/state_file_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -dict="$top/tests/fuzz/state.dict" -artifact_prefix="$corpus/" "$corpus" >"$corpus/fuzz.log" 2>&1; then
    tail -n 60 "$corpus/fuzz.log"
    for crash in "$corpus"/crash-* "$corpus"/leak-* "$corpus"/timeout-* "$corpus"/oom-*; do
        [ -e "$crash" ] || continue
        mkdir -p "$top/build-fuzz/artifacts"
        cp "$crash" "$top/build-fuzz/artifacts/"
        echo "Failing input kept in build-fuzz/artifacts/$(basename "$crash")"
    done
    echo "The state-file fuzzer failed" >&2
    exit 1
fi
grep -E '^(#[0-9]+ +DONE|Done)' "$corpus/fuzz.log" | tail -n 1 || true
echo "The state-file fuzzer found nothing"
