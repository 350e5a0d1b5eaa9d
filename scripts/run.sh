#!/usr/bin/env bash
# Builds vell, makes its sample pictures and opens the window on them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
samples="$root/build/samples"
mkdir -p "$samples"
"$root/build/tools/vell-samples" "$samples"
cd "$samples"
exec "$root/build/src/app/vell"
