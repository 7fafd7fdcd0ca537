// Runs the browser tests (every *.test.mjs here) against the built page, in Debian's chromium.
// Where chromium cannot start they are skipped with one line; a missing page is a failure
// (tools/web/build.sh makes it).
//   PP_WEB_PAGE_DIR  folder holding puddle-panic.html (default build-web/ of this checkout)
//   PP_DESKTOP_BIN   the desktop game, for the screenshot comparison (default build/puddle-panic)
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch, tempProfile, CHROMIUM} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const pageDir = path.resolve(process.env.PP_WEB_PAGE_DIR || path.join(root, 'build-web'));
if (!fs.existsSync(path.join(pageDir, 'puddle-panic.html'))) {
  console.error(`browser tests: no page in ${pageDir} (build it with tools/web/build.sh)`);
  process.exit(1);
}

const profile = tempProfile();
try {
  const browser = await launch(profile);
  await browser.close();
} catch (e) {
  console.log(`browser tests skipped: chromium (${CHROMIUM}) cannot start: ${String(e.message).split('\n')[0]}`);
  process.exit(0);
} finally {
  fs.rmSync(profile, {recursive: true, force: true});
}

const files = fs.readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort()
    .map((f) => path.join(here, f));
const only = process.argv.slice(2);
const chosen = only.length ? files.filter((f) => only.some((o) => f.includes(o))) : files;
const result = spawnSync(process.execPath, ['--test', '--test-concurrency=2', ...chosen], {
  stdio: 'inherit',
  env: {
    ...process.env,
    PP_WEB_PAGE_DIR: pageDir,
    PP_DESKTOP_BIN: process.env.PP_DESKTOP_BIN || path.join(root, 'build', 'puddle-panic'),
  },
});
process.exit(result.status ?? 1);
