// Runs inside a project that has installed the packed edgar-xml (see
// test-package.sh), with the repository's path as its argument: require and
// import give the four functions, and the installed package and its command
// line give, for every example, the very result of the repository's source
// build, property order included.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import * as esm from 'edgar-xml';

const root = process.argv[2];
const require = createRequire(path.resolve('package.json'));
const installed = require('edgar-xml');
const source = createRequire(path.join(root, 'package.json'))(path.join(root, 'build/Release/edgar_xml.node'));
const NAMES = ['parseForm13F', 'parseForm13FTable', 'parseOwnershipForm', 'parseXbrl'];

assert.deepEqual(Object.keys(installed), NAMES);
assert.deepEqual(Object.keys(esm).sort(), [...NAMES].sort());
for (const name of NAMES) assert.equal(esm[name], installed[name], `import and require give the same ${name}`);

const examples = { 'form13f.xml': 'parseForm13F', 'infotable.xml': 'parseForm13FTable', 'form4.xml': 'parseOwnershipForm', 'xbrl.xml': 'parseXbrl' };
const cli = path.resolve('node_modules/.bin/edgar-xml');
for (const [file, fn] of Object.entries(examples)) {
  const xml = fs.readFileSync(path.join(root, 'examples', file), 'utf8');
  const expected = JSON.stringify(source[fn](xml));
  assert.equal(JSON.stringify(installed[fn](xml)), expected, `${fn} on examples/${file}`);
  const out = execFileSync(process.execPath, [cli, path.join(root, 'examples', file)], { encoding: 'utf8' });
  assert.equal(JSON.stringify(JSON.parse(out)), expected, `edgar-xml examples/${file}`);
}
console.log(`${process.version}: require, import and the command line agree with the source build on ${Object.keys(examples).length} examples`);
