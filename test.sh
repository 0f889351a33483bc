#!/usr/bin/env bash
# Sets up, builds and runs every test: the sanitizer build (address, undefined),
# the thread tests again under ThreadSanitizer, a release compile, and a short
# pass of the fuzz targets.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh
jobs="$(nproc)"

echo "== sanitizer build (address, undefined)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLM_SANITIZE=ON -DLM_BENCH=ON -DLM_RT_DEV=ON >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest -j "$jobs" --output-on-failure --no-tests=error)

echo "== ThreadSanitizer build (tests labelled thread)"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLM_TSAN=ON -DLM_HEADER_CHECK=OFF -DLM_RT_DEV=ON >/dev/null
cmake --build build/tsan -j "$jobs"
(cd build/tsan && ctest -j "$jobs" -L thread --output-on-failure --no-tests=error)

echo "== release build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLM_BENCH=ON -DLM_RT_DEV=OFF >/dev/null
cmake --build build/release -j "$jobs"

echo "== fuzz targets (a short pass)"
fuzz_start=$SECONDS
FUZZ_BUILD_JOBS="$jobs" scripts/fuzz.sh 10
echo "fuzz pass: $((SECONDS - fuzz_start)) s"
echo "All tests passed."
