#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan, UBSan; tree build-fuzz) and runs them, R10_FUZZ_JOBS at a
# time (default: one per core).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   explores each target for SECONDS (default 600; 0: build
#                                                only), targets by name, e.g. fuzz_adapter
#        scripts/fuzz.sh --check [TARGET...]      replays the seeds, then a fixed number of inputs from a
#                                                fixed random seed: the same inputs on every machine, so
#                                                the result depends on the code alone (what CI runs)
# A crash, leak, hang (60 s on one input) or failed property stops that target; its input is kept under
# build-fuzz/findings/<target>/ and the script exits 1. Exploration adds its new inputs to
# build-fuzz/corpus/; a check starts from the seeds alone and keeps nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [[ "${1:-}" == --check ]]; then
  check=1
  shift
  seconds=check
else
  seconds="${1:-600}"
  shift || true
fi
dir=build-fuzz
jobs="${R10_FUZZ_JOBS:-$(nproc)}"

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$dir" -G Ninja "${launcher[@]}" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Debug -DR10_FUZZ=ON -DR10_BUILD_TESTS=OFF -DR10_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzzers -j "$(nproc)"

# 0 seconds: build only.
if [[ "$seconds" == 0 ]]; then exit 0; fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
# Qt seeds its hashes per process; a fixed seed keeps a check's runs the same.
export QT_HASH_SEED=0
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Reports with file and line.
if [[ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]]; then export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer; fi

# Longest input worth trying per target; the rest take libFuzzer's default.
max_len() {
  case "$1" in
    fuzz_adapter) echo 4096 ;;
    fuzz_demodb) echo 512 ;;
    fuzz_logo) echo 16384 ;;
    *) echo 1024 ;;
  esac
}

# Inputs a check tries per target: about 30 s each on this project's 2-core machine.
check_runs() {
  case "$1" in
    fuzz_adapter) echo 200000 ;;
    fuzz_connection_text) echo 300000 ;;
    fuzz_conversions) echo 120000 ;;
    fuzz_demodb) echo 3000 ;;
    fuzz_headless_request) echo 500000 ;;
    fuzz_logo) echo 400000 ;;
    fuzz_search) echo 80000 ;;
    *) echo 100000 ;;
  esac
}

run_one() {
  local t="$1" seeds="fuzz/corpus/${1#fuzz_}"
  mkdir -p "$dir/findings/$t" "$dir/logs"
  local corpus budget
  if ((check)); then
    corpus="$dir/check-corpus/$t"
    rm -rf "$corpus"
    budget=(-seed=1 -runs="$(check_runs "$t")" -reload=0)
  else
    corpus="$dir/corpus/$t"
    budget=(-max_total_time="$seconds")
  fi
  mkdir -p "$corpus"
  # Addresses feed the engine's comparison hints: a check runs without address randomisation
  # where the machine allows it.
  local fixed=()
  if ((check)) && setarch -R true 2>/dev/null; then fixed=(setarch -R); fi
  local rc=0
  # -timeout: one input running this long is a hang. Inputs take well under a second; the
  # margin is for a machine so short of memory or cores that a process stalls.
  "${fixed[@]}" "$dir/$t" "$corpus" "$seeds" "${budget[@]}" -timeout=60 -rss_limit_mb=2048 \
    -max_len="$(max_len "$t")" -print_final_stats=1 -artifact_prefix="$dir/findings/$t/" \
    >"$dir/logs/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$dir/logs/$t.rc"
  if ((check)); then rm -rf "$corpus"; fi
}

summary() {
  local t="$1" log="$dir/logs/$1.log"
  local runs corpus
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  corpus=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo '?')
  printf '%-24s %10s executions  %5s inputs in corpus\n' "$t" "$runs" "$corpus"
}

if ((check)); then
  echo "== fuzz check: ${#targets[@]} targets, seeds and a fixed set of inputs, $jobs at a time"
else
  echo "== fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
fi
failed=()
rm -f "$dir"/logs/*.rc
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do sleep 1; done
  run_one "$t" &
done
wait
for t in "${targets[@]}"; do
  summary "$t"
  if [[ "$(cat "$dir/logs/$t.rc" 2>/dev/null)" != 0 ]]; then
    failed+=("$t")
    echo "   FINDING in $t: $(ls "$dir/findings/$t" | head -3 | tr '\n' ' ')(log: $dir/logs/$t.log)"
    grep -m3 -E 'ERROR: |property failed|SUMMARY' "$dir/logs/$t.log" | sed 's/^/   /' || true
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing found problems in: ${failed[*]}"
  exit 1
fi
echo "fuzzing: no findings"
