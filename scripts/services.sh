#!/usr/bin/env bash
# The game-services server: installs what is missing, builds catcounter-services and serves it on
# 127.0.0.1:8650 (PORT, HOST as for scripts/web.sh) with its SQLite file in
# $XDG_DATA_HOME/catcounter-services/ (~/.local/share/catcounter-services/). Arguments go to the
# server, and win over these defaults:
#   bash scripts/services.sh
#   HOST=0.0.0.0 bash scripts/services.sh                      reachable from the LAN
#   bash scripts/services.sh --database postgresql://catcounter@127.0.0.1/catcounter
#   bash scripts/services.sh --help                            every setting
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build/default -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/default -j"$jobs" --target catcounter-services
data="${XDG_DATA_HOME:-$HOME/.local/share}/catcounter-services"
mkdir -p "$data"
defaults=(--host "${HOST:-127.0.0.1}" --port "${PORT:-8650}")
case " $* " in
  *" --database "*|*" --database="*) ;;
  *) defaults+=(--database "sqlite:$data/services.db") ;;
esac
exec build/default/server/catcounter-services "${defaults[@]}" "$@"
