#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench) and runs them: what a logic
# frame, a headless run, a start, a rendered frame and a session of ten plays
# cost, each printed with its goal and the ratio it is judged by.
#   tools/bench.sh                                  every figure
#   tools/bench.sh --benchmark_filter=RenderFrame   some (Google Benchmark options)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELLO_BENCH=ON -DTARVELLO_TESTS=OFF >/dev/null
ninja -C build/bench bench
exec build/bench/bench "$@"
