#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game
# (e.g. --data-dir DIR, --fullscreen).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build/default -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/default -j"$jobs" --target shipped   # the game, and what an install takes
exec build/default/catcounter "$@"
