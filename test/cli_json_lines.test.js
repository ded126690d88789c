'use strict';
// JSON Lines made from the module's JSON text of a plain UTF-8 document must
// be byte for byte those of the text path (the document decoded, the
// function called, the record stringified), which reads every other
// document and every document the JSON path fails on. The oracle is the
// same code with the JSON entries taken away.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const edgar = require('..');
const { runBatch } = require('../bin/lib/batch');
const { JSON_READERS } = require('../bin/lib/kinds');
const { ownershipXml } = require('./helpers/ownership_document');
const { submissionTxt } = require('./helpers/submission');
const { ownershipDocument } = require('../bench/generate/ownership');
const { xbrlInstance } = require('../bench/generate/xbrl');

const ROOT = path.resolve(__dirname, '..');
const BIN = path.join(ROOT, 'bin', 'edgar-xml.js');
const CORPUS = path.resolve(ROOT, '../shared/corpus');
const EXAMPLES = path.join(ROOT, 'examples');

function filesIn(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const full = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...filesIn(full));
    else if (/\.(?:xml|txt)(?:\.gz)?$/.test(e.name)) out.push(full);
  }
  return out;
}

// The output of the worker's code for these files, as one Buffer; with
// `textPath`, the JSON entries fail, so that every document takes the text
// path. calls: how many documents the JSON entries read.
function output(files, textPath) {
  const saved = {};
  let calls = 0;
  for (const name of Object.values(JSON_READERS)) {
    saved[name] = edgar[name];
    edgar[name] = textPath ? () => { throw new Error('no JSON entry'); } : (bytes) => { calls += 1; return saved[name](bytes); };
  }
  try {
    const tasks = files.map((f) => ({ file: f, path: f, named: false, hint: f.endsWith('.txt') ? 'submission' : null }));
    const result = runBatch(tasks, 'jsonl');
    const bytes = Buffer.concat(result.segments.flatMap((s) => s.chunks).map((c) => (typeof c === 'string' ? Buffer.from(c) : c)));
    return { bytes, calls, failures: result.failures, skips: result.skips };
  } finally {
    Object.assign(edgar, saved);
  }
}

function assertSameOutput(files) {
  const json = output(files, false);
  const text = output(files, true);
  assert.equal(json.bytes.toString('utf8'), text.bytes.toString('utf8'));
  assert.ok(json.bytes.equals(text.bytes));
  assert.deepEqual(json.failures, text.failures);
  assert.deepEqual(json.skips, text.skips);
  return json;
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-json-lines-'));
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

// Documents for both paths: plain UTF-8 ones of every kind, and those that
// the text path must read (other encodings, broken UTF-8, a start too long
// to tell the kind from, errors, unknown kinds, HTML).
function writeDocuments() {
  const big = 'x'.repeat(20000);
  const docs = {
    'a-form4.xml': ownershipXml({ extra: '<footnotes><footnote id="F1">caf\u00e9 \u201cquoted\u201d \\ "x"</footnote></footnotes>' }),
    'b-generated-form4.xml': ownershipDocument({ transactions: 3, holdings: 1, derivatives: 1, footnotes: 3, seed: 5 }),
    'c-generated-xbrl.xml': xbrlInstance({ facts: 300, contexts: 30, seed: 7 }),
    'd-latin1.xml': Buffer.from(`<?xml version="1.0" encoding="ISO-8859-1"?>${ownershipXml().replace('AAPL', 'SOCI\u00c9T\u00c9')}`, 'latin1'),
    'e-bom.xml': Buffer.concat([Buffer.from([0xEF, 0xBB, 0xBF]), Buffer.from(ownershipXml())]),
    'f-utf16.xml': Buffer.concat([Buffer.from([0xFF, 0xFE]), Buffer.from(ownershipXml(), 'utf16le')]),
    'g-broken-utf8.xml': Buffer.from(ownershipXml().replace('AAPL', 'A\u00ffPL'), 'latin1'),
    'h-error.xml': ownershipXml({ issuer: null }),
    'i-malformed.xml': '<ownershipDocument><issuer></ownershipDocument>',
    'j-unknown.xml': '<root><child/></root>',
    'k-html.xml': '<!DOCTYPE html><html><body>no</body></html>',
    'l-long-comment.xml': `<!-- ${big} -->${ownershipXml()}`,
    'm-long-comment-unknown.xml': `<!-- ${big} --><root/>`,
    'o-declared-ascii.xml': `<?xml version="1.0" encoding="US-ASCII"?>\n${ownershipXml()}`,
    'p-declared-utf16-as-bytes.xml': `<?xml version="1.0" encoding="UTF-16"?>\n${ownershipXml()}`,
    'q-submission.txt': submissionTxt({
      accession: '0001234567-24-000001', formType: '4', filed: '20240301',
      documents: [{ type: '4', filename: 'form4.xml', xml: ownershipXml() }, { type: 'EX-99', filename: 'ex.htm', text: '<html></html>' },
        { type: '4', filename: 'bad.xml', xml: ownershipXml({ issuer: null }) }],
    }),
    'r-gzipped.xml.gz': zlib.gzipSync(ownershipXml()),
    's-table.xml': '<informationTable><infoTable><nameOfIssuer>A&amp;B</nameOfIssuer><titleOfClass>COM</titleOfClass><cusip>1</cusip>' +
      '<value>5</value><shrsOrPrnAmt><sshPrnamt>1</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>' +
      '<investmentDiscretion>SOLE</investmentDiscretion><votingAuthority><Sole>1</Sole><Shared>0</Shared><None>0</None></votingAuthority>' +
      '</infoTable></informationTable>',
  };
  // The start read to tell the kind ends inside a character in one of these.
  for (const pad of [0, 1, 2]) {
    docs[`n-multibyte-at-the-cut-${pad}.xml`] = ownershipXml({ extra: `<footnotes><footnote id="F1">${'x'.repeat(pad)}${'\u20ac'.repeat(6000)}</footnote></footnotes>` });
  }
  for (const [name, content] of Object.entries(docs)) fs.writeFileSync(path.join(dir, name), content);
  return filesIn(dir);
}

const documents = writeDocuments();

test('documents of every kind, encoding and fault give the lines of the text path', () => {
  const { calls, failures, skips } = assertSameOutput(documents);
  // The plain UTF-8 documents whose start tells a known kind, with the
  // submission's two XML documents; those that fail are read again by the
  // text path.
  assert.equal(calls, 14);
  assert.deepEqual(failures.map((f) => `${path.basename(f.file)} ${f.code}`), [
    'h-error.xml GenericFailure', 'i-malformed.xml GenericFailure', 'k-html.xml NotXml', 'q-submission.txt (document 3 bad.xml) GenericFailure',
  ]);
  assert.deepEqual(skips.map((s) => path.basename(s.file)), ['j-unknown.xml', 'm-long-comment-unknown.xml']);
});

test('edgar-xml writes those lines through its workers, and its messages are those of the text path', () => {
  const text = output(documents, true);
  const r = spawnSync(process.execPath, [BIN, '--jobs', '3', dir], { encoding: 'utf8' });
  assert.equal(r.status, 1);
  assert.equal(r.stdout, text.bytes.toString('utf8'));
  for (const f of text.failures) assert.ok(r.stderr.includes(`${f.file}: ${f.code}: ${f.message}\n`), f.file);
  // A single document, its result alone.
  const one = spawnSync(process.execPath, [BIN, path.join(dir, 'c-generated-xbrl.xml')], { encoding: 'utf8' });
  assert.equal(one.stdout, `${JSON.stringify(edgar.parseXbrl(fs.readFileSync(path.join(dir, 'c-generated-xbrl.xml'), 'utf8')))}\n`);
});

test('the examples and the real filings give the lines of the text path', { skip: !fs.existsSync(CORPUS) && 'no corpus' }, async (t) => {
  for (const folder of [EXAMPLES, ...['form13f', 'form13f-table', 'ownership', 'xbrl'].map((f) => path.join(CORPUS, f))]) {
    await t.test(path.basename(folder), () => {
      const files = filesIn(folder);
      assert.equal(assertSameOutput(files).calls, files.length);
    });
  }
});
