#!/bin/sh
# Runs every fuzz target of BUILD_DIR for SECONDS each, JOBS at a time, from
# the seeds in tests/fuzz/corpus plus what earlier runs found (kept in
# BUILD_DIR/corpus/NAME; crashes, leaks and slow inputs land in
# BUILD_DIR/artifacts/NAME). Prints one line per target: executions, speed,
# corpus, the slowest input, and the verdict. Exits 1 when any target failed.
# FUZZ_TARGETS names a subset ("puzzle save ...").
#   tests/fuzz/run.sh BUILD_DIR SECONDS [JOBS]
set -u
cd "$(dirname "$0")/../.."
build=$1
seconds=$2
jobs=${3:-1}
targets=${FUZZ_TARGETS:-"puzzle save history settings view_state open_play_save import_webpbn import_non import_png"}

run_one() {
  name=$1
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
  log="$build/artifacts/$name/last-run.log"
  # A unit slower than 1 s is reported; one of 25 s fails the run (a full 1000 x 1000
  # board takes about 5 s to open under the sanitizers).
  ASAN_OPTIONS=detect_leaks=1 "$build/fuzz_$name" -max_total_time="$seconds" -timeout=25 -report_slow_units=1 \
    -rss_limit_mb=2048 -print_final_stats=1 -dict=tests/fuzz/mosaro.dict \
    -artifact_prefix="$build/artifacts/$name/" "$build/corpus/$name" "tests/fuzz/corpus/$name" > "$log" 2>&1
  status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  corpus=$(ls "$build/corpus/$name" | wc -l)
  slowest=$(sed -n 's/.*Slowest unit: \([0-9]*\) s.*/\1/p' "$log" | sort -n | tail -1)
  verdict=ok
  [ "$status" -eq 0 ] || verdict="FAILED (exit $status, see $log)"
  printf '%-15s %10s execs %7s/s  corpus %5s  slowest %3s s  %s\n' "$name" "${execs:-?}" "${speed:-?}" "$corpus" \
    "${slowest:-<1}" "$verdict"
  [ "$status" -eq 0 ]
}

mkdir -p "$build/artifacts"
failed=0
running=0
pids=""
mkdir -p "$build/artifacts"  # the result files below are opened before run_one makes its folders
for name in $targets; do
  run_one "$name" > "$build/artifacts/$name.result" 2>&1 &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    for pid in $pids; do wait "$pid" || failed=1; done
    pids=""
    running=0
  fi
done
for pid in $pids; do wait "$pid" || failed=1; done
for name in $targets; do cat "$build/artifacts/$name.result"; done
exit $failed
