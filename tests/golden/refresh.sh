#!/usr/bin/env bash
# Regenerates the golden images of the render tests on purpose: runs them with
# MOSARO_REFRESH_GOLDEN=1, which writes each rendered frame to tests/golden/
# instead of comparing. Look at the changed PNGs before committing them.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD:-$root/build}"
cmake --build "$build" --target test_engine test_gui test_mosaro -j "$(nproc)"
cd "$root"
for program in test_engine test_gui test_mosaro; do
  MOSARO_REFRESH_GOLDEN=1 "$build/$program" --gtest_filter="${1:-*Golden*}"
done
git -C "$root" status --short tests/golden/
