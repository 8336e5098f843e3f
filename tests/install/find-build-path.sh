#!/usr/bin/env bash
# Looks through every file under an installed tree for the build folder's
# path, which an installed program must not hold: were it ever followed,
# whoever creates that path later would choose what the program loads.
# Prints each file that holds it and fails; silent and true when none does.
# Arguments: <build folder> <installed root>
set -euo pipefail
build=$1 root=$2

# The folder as given and as the kernel resolves it.
paths=("$build")
physical=$(cd "$build" && pwd -P)
[ "$physical" = "$build" ] || paths+=("$physical")

scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT

# Proof that the search itself sees the path where it is.
grep -qaF -- "$build" "$build/CMakeCache.txt" || {
    echo "FAIL: the build folder's path is not found even in its CMakeCache.txt"
    exit 1
}

found=0
while IFS= read -r -d '' file; do
    scanned=$file
    # Debug information names the folder each object was compiled in; the
    # program never reads it, so only what is loaded is looked through.
    if [ "$(od -An -tx1 -N4 "$file" | tr -d ' ')" = 7f454c46 ]; then
        objcopy --strip-debug "$file" "$scratch"
        scanned=$scratch
    fi
    for path in "${paths[@]}"; do
        if grep -qaF -- "$path" "$scanned"; then
            echo "FAIL: ${file#"$root"} holds the build folder's path $path:"
            strings -a "$scanned" | grep -F -- "$path" | head -n 5 | sed 's/^/    /'
            found=1
        fi
    done
done < <(find "$root" -type f -print0)
exit $found
