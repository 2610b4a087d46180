// The progress store's cost per entry (encode, init record, save, load) from
// 1,000 to 360,000 entries, and kill -9 during a burst of saves.
//   node bench/store.mjs [kills]      (after scripts/build.sh -DVL_BUILD_TESTS=ON)
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT } from '../tests/app/harness.mjs';

const bin = join(ROOT, 'build', 'host', 'tests', 'host', 'store_bench');
if (!existsSync(bin)) {
  console.error(`${bin} is missing: build with scripts/build.sh -DVL_BUILD_TESTS=ON`);
  process.exit(2);
}
const run = spawnSync(bin, [process.argv[2] || '200'], { stdio: 'inherit' });
process.exit(run.status ?? 1);
