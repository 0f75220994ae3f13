#!/usr/bin/env bash
# The folder-order check against a small tree with one include of each wrong kind: it must fail
# and name exactly those.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
out="$(python3 "$here/../../scripts/check-layers.py" "$here/upward")"
status=$?
if [ "$status" -ne 1 ]; then echo "expected exit status 1, got $status"; echo "$out"; exit 1; fi
diff <(echo "$out") "$here/expected.txt" || exit 1
