#!/usr/bin/env bash
# The browser tests: builds the test page (the web build with the driver hook) into
# build/web-test and runs tests/web/web.test.mjs in Debian's headless chromium through
# playwright-core, and tests/web/engines.test.mjs, which draws the same frames in Firefox ESR
# (puppeteer-core, WebDriver BiDi) and WebKitGTK (WebKitWebDriver under xvfb) as in Chromium. Needs the desktop program (build/default/catcounter) for the reference runs;
# scripts/test.sh builds it first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
if ! command -v npm >/dev/null 2>&1; then
  # Debian's Node.js comes without npm; the machine's own may bring it.
  if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -q --no-install-recommends npm
fi
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
WEB_TEST_HOOKS=1 WEB_BUILD_DIR=build/web-test bash scripts/web.sh --build
export WEB_BUILD_DIR=build/web-test
exec node --test tests/web/web.test.mjs tests/web/online.test.mjs tests/web/screen.test.mjs tests/web/serve.test.mjs tests/web/tabs.test.mjs tests/web/loading.test.mjs tests/web/engines.test.mjs
