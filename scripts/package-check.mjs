// Runs inside a project that has installed the packed edgar-xml (see
// test-package.sh): require and import give the four functions, and the
// installed package and its command line give for every example the JSON
// that the repository's source build gave, property order included.
//   node check.mjs EXAMPLES_DIR EXPECTED_JSON
// With EDGAR_ARM64_QEMU set, the command line is started through qemu.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import * as esm from 'edgar-xml';

const [examples, expectedFile] = process.argv.slice(2);
const expected = JSON.parse(fs.readFileSync(expectedFile, 'utf8'));
const installed = createRequire(path.resolve('package.json'))('edgar-xml');
const NAMES = ['parseForm13F', 'parseForm13FTable', 'parseOwnershipForm', 'parseXbrl'];

assert.deepEqual(Object.keys(installed), NAMES);
assert.deepEqual(Object.keys(esm).sort(), [...NAMES].sort());
for (const name of NAMES) assert.equal(esm[name], installed[name], `import and require give the same ${name}`);

const cli = path.resolve('node_modules/.bin/edgar-xml');
const qemu = process.env.EDGAR_ARM64_QEMU;
for (const [file, { fn, json }] of Object.entries(expected)) {
  const xml = fs.readFileSync(path.join(examples, file), 'utf8');
  assert.equal(JSON.stringify(installed[fn](xml)), json, `${fn} on examples/${file}`);
  const command = [process.execPath, cli, path.join(examples, file)];
  const out = qemu ? execFileSync(qemu, command, { encoding: 'utf8' }) : execFileSync(command[0], command.slice(1), { encoding: 'utf8' });
  assert.equal(JSON.stringify(JSON.parse(out)), json, `edgar-xml examples/${file}`);
}
console.log(`node ${process.version} ${process.arch}: require, import and the command line agree with the source build on ${Object.keys(expected).length} examples`);
