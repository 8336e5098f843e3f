#!/usr/bin/env bash
# Installs what Quellora needs, builds it with warnings as errors, starts the
# daemons the tests talk to and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" -DQUELLORA_WERROR=ON -DQUELLORA_TESTS=ON
echo "test.sh: built in ${SECONDS}s"

# Each tests/services/*.sh starts one daemon in $QUELLORA_TEST_RUNTIME, writes
# its pid to a .pid file there and its environment to a .env file there.
export QUELLORA_TEST_RUNTIME
QUELLORA_TEST_RUNTIME=$(mktemp -d /tmp/quellora-test.XXXXXX)
cleanup() {
    for pidfile in "$QUELLORA_TEST_RUNTIME"/*.pid; do
        [ -e "$pidfile" ] || continue
        kill "$(cat "$pidfile")" 2>/dev/null || true
    done
    rm -rf "$QUELLORA_TEST_RUNTIME"
}
trap cleanup EXIT
for service in "$top"/tests/services/*.sh; do
    [ -e "$service" ] || continue
    bash "$service"
done
for envfile in "$QUELLORA_TEST_RUNTIME"/*.env; do
    [ -e "$envfile" ] || continue
    set -a
    # shellcheck disable=SC1090
    . "$envfile"
    set +a
done

# Tools that run outside ctest's executables (fuzzing) hook in here.
for extra in "$top"/tests/extra/*.sh; do
    [ -e "$extra" ] || continue
    bash "$extra"
    echo "test.sh: $(basename "$extra") done at ${SECONDS}s"
done

cd build
ctest --output-on-failure -j "$(nproc)"
