#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (the fuzz preset) and runs them on copies of
# their committed corpora (the committed corpora are never written), for at most SECONDS (default
# 60) in all: each target gets an equal share.
# Exits non-zero when a target finds a crash, a sanitizer report or an oversized allocation; the
# input that did it is kept under build/fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
# The fuzz targets (<name>_fuzzer) and the corpus folder of each under fuzz/corpus/.
targets=(reply asset package evaluator)
declare -A corpus=([reply]=reply [asset]=assets [package]=package [evaluator]=evaluator)
share=$(( seconds / ${#targets[@]} ))
share=$(( share > 0 ? share : 1 ))

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzzer}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="build/fuzz/artifacts"
mkdir -p "$artifacts"

for target in "${targets[@]}"; do
  cp -r "fuzz/corpus/${corpus[$target]}" "$work/$target"
  echo "fuzzing ${target}_fuzzer for ${share}s"
  # A single allocation over 64 MiB is a finding: no input may make a reader ask for that much.
  "build/fuzz/fuzz/${target}_fuzzer" "$work/$target" \
    -max_total_time="$share" -timeout=10 -max_len=65536 \
    -malloc_limit_mb=64 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/${target}-" -print_final_stats=1
done
