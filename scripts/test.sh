#!/usr/bin/env bash
# Sets up the machine, builds the sanitizer configurations and runs the whole test suite:
#   1. every test under AddressSanitizer and UndefinedBehaviorSanitizer,
#   2. the threaded tests again under ThreadSanitizer,
#   3. the release build of every target, the benchmarks included (built, not run: their figures
#      depend on the machine),
#   4. the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target lv_threaded_tests
ctest --preset tsan -j "$jobs"

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

if [ -x scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh "${LV_FUZZ_SECONDS:-20}"
fi
