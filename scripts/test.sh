#!/usr/bin/env bash
# Builds and runs every test: the plain build, the sanitizer build, then each fuzz target briefly.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== tests"
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$top/build-test" -j "$jobs"
ctest --test-dir "$top/build-test" -j "$jobs" --output-on-failure

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVAN_SANITIZE=ON -DKORVAN_BENCH=OFF >/dev/null
cmake --build "$top/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build-asan" -j "$jobs" --output-on-failure

echo "== fuzz targets"
CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DKORVAN_FUZZ=ON -DKORVAN_TESTS=OFF -DKORVAN_BENCH=OFF >/dev/null
cmake --build "$top/build-fuzz" -j "$jobs"
# Each target starts from the demo data's own files of its kind.
"$top/build-fuzz/datakit" --corpus "$top/build-fuzz/corpus"
shopt -s nullglob
for target in "$top"/build-fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  echo "-- $(basename "$target")"
  corpus="$top/build-fuzz/corpus/$(basename "$target")"
  mkdir -p "$corpus"
  log="$top/build-fuzz/$(basename "$target").log"
  if ! ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="${KORVAN_FUZZ_SECONDS:-10}" \
       -rss_limit_mb=4096 -artifact_prefix="$top/build-fuzz/" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $(basename "$target") failed" >&2
    exit 1
  fi
  tail -n 1 "$log"
done
echo "== all tests passed"
