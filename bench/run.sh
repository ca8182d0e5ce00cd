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
# The same Release tree as make's.
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" \
  --target vkcappgen vkc_startup_bench vkc_pty_bench vkc_door_bench vkc_door_nodes_bench \
  vkc_viewer_bench vkc_render_bench vkc_review_bench >/dev/null
./build/release/bench/vkc_startup_bench ./build/release/vkcappgen 15
./build/release/bench/vkc_pty_bench ./build/release/vkcappgen
./build/release/bench/vkc_door_bench ./build/release/vkcappgen
./build/release/bench/vkc_door_nodes_bench ./build/release/vkcappgen
./build/release/bench/vkc_viewer_bench
./build/release/bench/vkc_review_bench ./build/release/vkcappgen
./build/release/bench/vkc_render_bench --benchmark_min_time=0.2
