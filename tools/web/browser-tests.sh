#!/usr/bin/env bash
# The browser step of ./run-tests.sh: builds the page (tools/web/build.sh), installs the test
# driver (puppeteer-core, pinned in tests/web/package-lock.json; node_modules stays git-ignored)
# and runs tests/web in Debian's chromium. Where chromium cannot start, the tests say so in one
# line and pass.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v chromium >/dev/null; then
  echo "browser tests skipped: chromium is not installed"
  exit 0
fi
page=$(tools/web/build.sh | tail -n 1)
if [ ! -d tests/web/node_modules/puppeteer-core ] ||
  [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
PP_WEB_PAGE_DIR="$(dirname "$page")" node tests/web/run.mjs "$@"
