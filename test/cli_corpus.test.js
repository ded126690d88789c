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

test('every sheet of the corpus in one pass, and the corpus as a feed archive', { skip: !fs.existsSync(CORPUS) && 'no corpus' }, async () => {
  const { parseCsv } = require('./helpers/csv');
  const tar = require('tar-stream');
  const zlib = require('node:zlib');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-corpus-'));
  try {
    const bin = path.join(ROOT, 'bin', 'edgar-xml.js');
    const json = spawnSync(process.execPath, [bin, '-o', path.join(dir, 'all.jsonl'), CORPUS], { encoding: 'utf8' });
    const records = fs.readFileSync(path.join(dir, 'all.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    const sheets = spawnSync(process.execPath, [bin, '--csv', '-o', path.join(dir, 'sheets') + path.sep, CORPUS], { encoding: 'utf8' });
    assert.equal(sheets.status, json.status);
    assert.equal(sheets.stderr, json.stderr);
    const rows = (kind) => parseCsv(fs.readFileSync(path.join(dir, 'sheets', `${kind}.csv`), 'utf8')).length - 1;
    const results = (kind) => records.filter((r) => r.kind === kind && r.result).map((r) => r.result);
    const entries = (f) => ['nonDerivativeTable', 'derivativeTable'].reduce((n, t) => n + (f[t] ? f[t].transactions.length + f[t].holdings.length : 0), 0);
    assert.equal(rows('13f'), results('13f').length);
    assert.equal(rows('13f-table'), results('13f-table').reduce((n, r) => n + r.entries.length, 0));
    assert.equal(rows('ownership'), results('ownership').reduce((n, r) => n + entries(r), 0));
    assert.equal(rows('xbrl'), results('xbrl').reduce((n, r) => n + r.facts.length, 0));

    // The XBRL sheet is read from the whole instance; its columns up to the
    // accession number are those written from parseXbrl's facts, with the
    // dates trimmed (one filing writes them on lines of their own).
    const [header, ...xbrlRows] = parseCsv(fs.readFileSync(path.join(dir, 'sheets', 'xbrl.csv'), 'utf8'));
    const trim = (v) => (v === undefined ? '' : v.trim());
    const fromFacts = records.filter((r) => r.kind === 'xbrl' && r.result).flatMap(({ file, result }) => result.facts.map((f) => [
      file, f.concept, String(f.value), f.decimals ?? '', f.unit ?? '', f.context.entity,
      f.context.segments.map((m) => `${m.dimension}=${m.member}`).join(';'),
      trim(f.context.period.instant), trim(f.context.period.startDate), trim(f.context.period.endDate), '',
    ]));
    assert.deepEqual(xbrlRows.map((r) => r.slice(0, header.indexOf('accessionNumber') + 1)), fromFacts);

    // The ownership folder as a gzipped tar gives the folder's records.
    const folder = path.join(CORPUS, 'ownership');
    const names = fs.readdirSync(folder).filter((n) => n.endsWith('.xml')).sort();
    const archive = path.join(dir, 'ownership.tar.gz');
    const pack = tar.pack();
    for (const n of names) pack.entry({ name: n }, fs.readFileSync(path.join(folder, n)));
    pack.finalize();
    await new Promise((resolve, reject) => pack.pipe(zlib.createGzip()).pipe(fs.createWriteStream(archive)).on('finish', resolve).on('error', reject));
    const fromTar = spawnSync(process.execPath, [bin, '-o', path.join(dir, 'tar.jsonl'), archive], { encoding: 'utf8' });
    assert.equal(fromTar.status, 0, fromTar.stderr);
    const tarRecords = fs.readFileSync(path.join(dir, 'tar.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    assert.deepEqual(tarRecords.map((r) => r.file), names.map((n) => `${archive}/${n}`));
    assert.deepEqual(tarRecords.map((r) => r.result), records.filter((r) => r.file.startsWith(folder + path.sep)).map((r) => r.result));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
