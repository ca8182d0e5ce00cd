#!/usr/bin/env bash
# Builds and runs the benchmarks: the terminal front-end side by side with whiptail and dialog in
# an 80x25 pseudo-terminal, then the micro-benchmarks of its pure parts.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in whiptail dialog; do
  if ! command -v "$tool" >/dev/null; then
    apt-get update && apt-get install -y --no-install-recommends whiptail dialog
    break
  fi
done
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVKC_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" --target vkcappgen vkc_pty_bench vkc_door_bench vkc_viewer_bench vkc_render_bench \
  >/dev/null
./build/bench/bench/vkc_pty_bench ./build/bench/vkcappgen
./build/bench/bench/vkc_door_bench ./build/bench/vkcappgen
./build/bench/bench/vkc_viewer_bench
./build/bench/bench/vkc_render_bench --benchmark_min_time=0.2
