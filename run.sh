#!/usr/bin/env bash
# Sets up, builds a release build and starts the game. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLM_TESTS=OFF -DLM_RT_DEV=OFF >/dev/null
cmake --build build/release --target lettermaze
exec build/release/lettermaze "$@"
