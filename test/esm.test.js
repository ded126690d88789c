'use strict';
// The package as an ES module: `import { parseXbrl } from 'edgar-xml'`.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '..');

// The package resolves itself by name through its "exports", as it would
// from a project that installed it.
function esm(source) {
  const r = spawnSync(process.execPath, ['--input-type=module', '-e', source], { cwd: ROOT, encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return JSON.parse(r.stdout);
}

test('named imports work and are the functions that require returns', () => {
  const out = esm(`
    import { createRequire } from 'node:module';
    import { readFileSync } from 'node:fs';
    import { parseXbrl, parseForm13F, parseForm13FTable, parseOwnershipForm } from 'edgar-xml';
    import * as ns from 'edgar-xml';
    const cjs = createRequire(import.meta.url)('edgar-xml');
    const xml = readFileSync('examples/xbrl.xml', 'utf8');
    console.log(JSON.stringify({
      keys: Object.keys(ns),
      same: [parseForm13F, parseForm13FTable, parseOwnershipForm, parseXbrl].map((f) => f === cjs[f.name]),
      facts: parseXbrl(xml).facts.length,
      expected: cjs.parseXbrl(xml).facts.length,
    }));
  `);
  assert.deepEqual(out.keys, ['parseForm13F', 'parseForm13FTable', 'parseOwnershipForm', 'parseXbrl']);
  assert.deepEqual(out.same, [true, true, true, true]);
  assert.ok(out.facts > 0);
  assert.equal(out.facts, out.expected);
});

test('require by name gives exactly the four functions', () => {
  const r = spawnSync(process.execPath, ['-e', "console.log(JSON.stringify(Object.keys(require('edgar-xml'))))"], { cwd: ROOT, encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  assert.deepEqual(JSON.parse(r.stdout), ['parseForm13F', 'parseForm13FTable', 'parseOwnershipForm', 'parseXbrl']);
});

test('the ES module entry has no default export', () => {
  const out = esm("import * as ns from 'edgar-xml'; console.log(JSON.stringify('default' in ns));");
  assert.equal(out, false);
});

test('edgar-xml/xbrl gives parseXbrlInstance to import and require alike', () => {
  const out = esm(`
    import { createRequire } from 'node:module';
    import { readFileSync } from 'node:fs';
    import * as ns from 'edgar-xml/xbrl';
    const cjs = createRequire(import.meta.url)('edgar-xml/xbrl');
    const doc = ns.parseXbrlInstance(readFileSync('examples/xbrl.xml', 'utf8'));
    console.log(JSON.stringify({ keys: Object.keys(ns), cjsKeys: Object.keys(cjs), same: ns.parseXbrlInstance === cjs.parseXbrlInstance, facts: doc.facts.length }));
  `);
  assert.deepEqual(out.keys, ['parseXbrlInstance']);
  assert.deepEqual(out.cjsKeys, ['parseXbrlInstance']);
  assert.equal(out.same, true);
  assert.ok(out.facts > 0);
});
