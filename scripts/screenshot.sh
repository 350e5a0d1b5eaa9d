#!/usr/bin/env bash
# Makes docs/screenshot.png: the window under Xvfb just after a blend,
# taken during the end-to-end run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELL_BUILD_DIR:-$root/build}
[ -n "${VELL_BUILD_DIR:-}" ] || "$root/scripts/build.sh"
mkdir -p "$root/docs"
VELL_BUILD_DIR=$build "$root/scripts/e2e.sh" --window-shot "$root/docs/screenshot.png"
echo "wrote docs/screenshot.png"
