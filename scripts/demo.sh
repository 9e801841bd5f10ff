#!/usr/bin/env bash
# Builds the library and runs the demo program: bodies dropped onto a ground, stepped, printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target kestrune_demo
./build/demo/kestrune_demo
