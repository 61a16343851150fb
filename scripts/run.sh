#!/usr/bin/env bash
# Sets up the machine, builds the release configuration and runs the headless game.
# Arguments are passed to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lumenvale-headless
exec build/release/app/lumenvale-headless "$@"
