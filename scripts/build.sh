#!/usr/bin/env bash
# Installs what is missing, then configures and builds the program, its
# tools, tests and benchmarks in build/ (the default preset).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
