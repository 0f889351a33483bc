#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer with the address
# and undefined-behaviour sanitizers) in build/fuzz, reads each target's seed
# corpus once, then fuzzes each target for SECONDS (default 20) over it.
# Prints per target the runs made and any finding; a finding's input is saved
# under build/fuzz/findings/ and the script exits non-zero.
#
#   scripts/fuzz.sh [SECONDS]
#   FUZZ_JOBS=N           targets fuzzed at once (default 4)
#   FUZZ_BUILD_JOBS=N     build jobs (default: the processors)
#   FUZZ_TARGETS="a b"    only these targets (default: every tests/fuzz/*_fuzz.cpp)
#
# Inputs the fuzzer finds new are kept in build/fuzz/corpus/<target>/, so
# later runs go on from there; the seeds in tests/fuzz/corpus/ are not changed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-20}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]  (a whole number of seconds per target, at least 1)" >&2
  exit 2
fi
jobs="${FUZZ_JOBS:-4}"
build=build/fuzz
findings="$build/findings"
logs="$build/logs"

if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  targets=()
  for src in tests/fuzz/*_fuzz.cpp; do
    name="$(basename "$src" _fuzz.cpp)"
    targets+=("$name")
  done
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLM_FUZZ=ON -DLM_TESTS=OFF -DLM_HEADER_CHECK=OFF "${launcher[@]}" >/dev/null
build_targets=()
for name in "${targets[@]}"; do build_targets+=("fuzz_$name"); done
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${build_targets[@]}"
mkdir -p "$findings" "$logs"

# One target: its seeds once, then the timed run. The outcome goes to <log>.result.
fuzz_one() {
  local name="$1" exe="$build/tests/fuzz/fuzz_$name" seeds="tests/fuzz/corpus/$name"
  local work="$build/corpus/$name" log="$logs/$name.log" dict="tests/fuzz/dict/$name.dict"
  mkdir -p "$work"
  local inputs=("$seeds"/*)
  if [ ! -e "${inputs[0]}" ]; then
    echo "broken: no seed inputs in $seeds" >"$log.result"
    return
  fi
  # Given files, libFuzzer runs each once and stops at the first finding.
  if ! "$exe" -artifact_prefix="$findings/$name-seed-" "${inputs[@]}" >"$log" 2>&1; then
    echo "FINDING in the seed corpus: $(grep -m1 -o "Test unit written to .*\|Running: .*" "$log" | tail -1)" >"$log.result"
    return
  fi
  local options=(-max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$findings/$name-")
  [ -f "$dict" ] && options+=(-dict="$dict")
  if "$exe" "${options[@]}" "$work" "$seeds" >>"$log" 2>&1; then
    local runs
    runs="$(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    echo "$runs runs, no finding" >"$log.result"
    # Every run starts by reading the kept inputs: past a few thousand, keep
    # only those that reach something the others do not.
    if [ "$(find "$work" -type f | wc -l)" -gt 2000 ]; then
      rm -rf "$work.merged" && mkdir -p "$work.merged"
      if "$exe" -merge=1 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/$name-" "$work.merged" "$work" \
          >>"$log" 2>&1; then
        rm -rf "$work" && mv "$work.merged" "$work"
      else
        echo "FINDING while keeping the corpus small: $(grep -m1 -o 'Test unit written to .*' "$log" | tail -1) (log: $log)" \
          >"$log.result"
      fi
    fi
  else
    local unit
    unit="$(grep -m1 -o 'Test unit written to .*' "$log" | sed 's/Test unit written to //' || true)"
    echo "FINDING: ${unit:-see $log} (log: $log)" >"$log.result"
  fi
}

echo "== fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"
running=0
for name in "${targets[@]}"; do
  rm -f "$logs/$name.log.result"
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=0
for name in "${targets[@]}"; do
  result="$(cat "$logs/$name.log.result" 2>/dev/null || echo "broken: the run left no result (log: $logs/$name.log)")"
  printf '  %-20s %s\n' "$name" "$result"
  case "$result" in
    *"no finding") ;;
    *) failed=1 ;;
  esac
done
if [ "$failed" -ne 0 ]; then
  echo "Fuzzing found faults; the inputs are under $findings/." >&2
  exit 1
fi
echo "No finding."
