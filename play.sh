#!/usr/bin/env bash
# Builds and starts the game (see README.md).
exec bash "$(dirname "${BASH_SOURCE[0]}")/scripts/play.sh" "$@"
