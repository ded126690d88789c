'use strict';
// The command line over every real filing: kinds detected, results equal to
// direct calls, input order kept across the worker pool.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const edgar = require('..');

const ROOT = path.resolve(__dirname, '..');
const CORPUS = path.resolve(__dirname, '../../shared/corpus');
const FOLDERS = { form13f: ['13f', 'parseForm13F'], 'form13f-table': ['13f-table', 'parseForm13FTable'], ownership: ['ownership', 'parseOwnershipForm'], xbrl: ['xbrl', 'parseXbrl'] };

function direct(fn, file) {
  try {
    return { result: edgar[fn](fs.readFileSync(file, 'utf8')) };
  } catch (err) {
    return { error: { code: err.code, message: err.message } };
  }
}

test('edgar-xml --jobs 8 over the corpus', { skip: !fs.existsSync(CORPUS) && 'no corpus' }, () => {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-corpus-')), 'corpus.jsonl');
  const r = spawnSync(process.execPath, [path.join(ROOT, 'bin', 'edgar-xml.js'), '--jobs', '8', '-o', out, CORPUS], { encoding: 'utf8' });
  const records = fs.readFileSync(out, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  fs.rmSync(path.dirname(out), { recursive: true });

  const expected = [];
  for (const folder of Object.keys(FOLDERS).sort()) {
    for (const name of fs.readdirSync(path.join(CORPUS, folder)).filter((n) => n.endsWith('.xml')).sort()) {
      expected.push([folder, path.join(CORPUS, folder, name)]);
    }
  }
  assert.deepEqual(records.map((x) => x.file), expected.map(([, file]) => file));

  let failures = 0;
  for (let i = 0; i < records.length; i++) {
    const [folder, file] = expected[i];
    const [kind, fn] = FOLDERS[folder];
    const rec = records[i];
    assert.equal(rec.kind, kind, file);
    const want = direct(fn, file);
    if (want.error) {
      failures += 1;
      assert.deepEqual(rec.error, want.error, file);
      assert.ok(r.stderr.includes(`${file}: ${want.error.code}: ${want.error.message}\n`), file);
    } else {
      assert.deepEqual(rec.result, want.result, file);
    }
  }
  assert.equal(r.status, failures > 0 ? 1 : 0, r.stderr);
});
