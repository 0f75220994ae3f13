#!/usr/bin/env bash
# The browser build: installs what is missing, builds the page into build/web and serves it on
# 127.0.0.1 (port 8080, or PORT). Open http://127.0.0.1:8080/ in a browser; see the README for
# a phone on the same network (HOST=0.0.0.0).
#   bash scripts/web.sh            build and serve
#   bash scripts/web.sh --build    build only (the tests do this)
#   bash scripts/web.sh --server   also builds and starts the services server (catcounter-services,
#                                  its SQLite file in BUILD/services/) and carries it at the page's
#                                  origin: the page signs in, reports and shows the board there
#   SERVICES=http://HOST:PORT ...  carries a services server already running instead
#   WEB_TEST_HOOKS=1 ...           the test build: the page exposes the automation driver
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
jobs="$(nproc 2>/dev/null || echo 2)"
build="${WEB_BUILD_DIR:-build/web}"
hooks="${WEB_TEST_HOOKS:-0}"
# emscripten's JavaScript optimiser runs on the machine's Node.js with Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCATCOUNTER_WEB_TEST_HOOKS="$hooks" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs"
echo "web build: $root/$build"
if [ "${1:-}" = "--build" ]; then
  exit 0
fi
services="${SERVICES:-}"
if [ "${1:-}" = "--server" ] && [ -z "$services" ]; then
  # The services server is a native program: the default build's.
  cmake -S . -B build/default -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/default -j"$jobs" --target catcounter-services
  mkdir -p "$build/services"
  sport="${SERVICES_PORT:-8081}"
  build/default/server/catcounter-services --database "sqlite:$root/$build/services/services.db" \
    --host 127.0.0.1 --port "$sport" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  services="http://127.0.0.1:$sport"
fi
serve=(/usr/bin/python3 web/serve.py --dir "$build" --host "${HOST:-127.0.0.1}" --port "${PORT:-8080}")
if [ -n "$services" ]; then
  serve+=(--services "$services")
fi
if [ -n "${server_pid:-}" ]; then
  "${serve[@]}"
else
  exec "${serve[@]}"
fi
