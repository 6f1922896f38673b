#!/usr/bin/env bash
# Fuzzes one reader for a while with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#   tools/fuzz.sh TARGET [SECONDS] [extra libFuzzer options...]
# TARGET is a name from fuzz/CMakeLists.txt (project_document, language_file, band_file, ...).
# Builds into build-fuzz/ with clang. New inputs that widen coverage collect in
# build-fuzz/corpus/TARGET (the seeds in fuzz/corpus/TARGET are read, never written); a
# crashing input lands in build-fuzz/artifacts/TARGET/: copy it into fuzz/regressions/TARGET/
# once the fault is mended, so that the normal test run replays it from then on.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TRIMORA_FUZZ_BUILD_DIR:-$here/build-fuzz}
target=${1:?usage: $0 TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTRIMORA_BUILD_FUZZ=ON \
        -DTRIMORA_BUILD_UI=OFF -DTRIMORA_BUILD_TESTS=OFF -DTRIMORA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "fuzz_$target"

mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
dict=()
[ -f "$here/fuzz/$target.dict" ] && dict=(-dict="$here/fuzz/$target.dict")
# The readers take files: the entry writes each input to a scratch folder, best kept in memory.
[ -d /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}
exec "$build/bin/fuzz_$target" "$build/corpus/$target" "$here/fuzz/corpus/$target" \
    "$here/fuzz/regressions/$target" "${dict[@]}" -max_total_time="$seconds" \
    -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1 "$@"
