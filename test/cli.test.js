'use strict';
// The edgar-xml command, run as a child process.

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const edgar = require('..');
const { parseCsv } = require('./helpers/csv');

const ROOT = path.resolve(__dirname, '..');
const BIN = path.join(ROOT, 'bin', 'edgar-xml.js');
const EX = (name) => path.join('examples', name);
const read = (file) => fs.readFileSync(path.join(ROOT, file), 'utf8');

const EXAMPLES = [
  [EX('form13f.xml'), '13f', 'parseForm13F'],
  [EX('infotable.xml'), '13f-table', 'parseForm13FTable'],
  [EX('form4.xml'), 'ownership', 'parseOwnershipForm'],
  [EX('xbrl.xml'), 'xbrl', 'parseXbrl'],
];

function cli(args, { input, cwd = ROOT } = {}) {
  const r = spawnSync(process.execPath, [BIN, ...args], { cwd, input, encoding: 'utf8' });
  return { code: r.status, stdout: r.stdout, stderr: r.stderr };
}

const jsonLines = (text) => text.split('\n').filter((l) => l !== '').map((l) => JSON.parse(l));

const made = [];
after(() => { for (const dir of made) fs.rmSync(dir, { recursive: true, force: true }); });

function tempDir(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-cli-'));
  made.push(dir);
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  return dir;
}

test('one file gives its result as compact JSON when standard output is not a terminal', () => {
  for (const [file, , fn] of EXAMPLES) {
    const r = cli([file]);
    assert.equal(r.code, 0, r.stderr);
    assert.equal(r.stderr, '');
    assert.equal(r.stdout, JSON.stringify(edgar[fn](read(file))) + '\n');
  }
});

test('several files give JSON Lines in input order, whatever the pool finishes first', () => {
  // The slow XBRL instance first and the quick table last, many times over.
  const files = [];
  for (let i = 0; i < 10; i++) for (const [file] of EXAMPLES.slice().reverse()) files.push(file);
  const r = cli(['--jobs', '4', ...files]);
  assert.equal(r.code, 0, r.stderr);
  assert.equal(r.stderr, '');
  const records = jsonLines(r.stdout);
  assert.deepEqual(records.map((x) => x.file), files);
  for (const rec of records) {
    const [, kind, fn] = EXAMPLES.find(([f]) => f === rec.file);
    assert.deepEqual(Object.keys(rec), ['file', 'kind', 'result']);
    assert.equal(rec.kind, kind);
    assert.deepEqual(rec.result, edgar[fn](read(rec.file)));
  }
});

test('a directory is searched recursively for .xml files, in name order', () => {
  const dir = tempDir({
    'b.xml': read(EX('infotable.xml')),
    'a/z.XML': read(EX('form4.xml')),
    'a/deeper/y.xml': read(EX('xbrl.xml')),
    'c.txt': 'not a filing',
    'a/notes.md': '# notes',
  });
  const r = cli(['--jobs', '2', dir]);
  assert.equal(r.code, 0, r.stderr);
  const records = jsonLines(r.stdout);
  assert.deepEqual(records.map((x) => [path.relative(dir, x.file), x.kind]), [
    [path.join('a', 'deeper', 'y.xml'), 'xbrl'],
    [path.join('a', 'z.XML'), 'ownership'],
    ['b.xml', '13f-table'],
  ]);
});

test('a directory holding a single file still gives JSON Lines', () => {
  const dir = tempDir({ 'only.xml': read(EX('infotable.xml')) });
  const records = jsonLines(cli([dir]).stdout);
  assert.equal(records.length, 1);
  assert.equal(records[0].kind, '13f-table');
});

test('- reads standard input, alone or among files', () => {
  const xml = read(EX('xbrl.xml'));
  const alone = cli(['-'], { input: xml });
  assert.equal(alone.code, 0, alone.stderr);
  assert.deepEqual(JSON.parse(alone.stdout), edgar.parseXbrl(xml));

  const mixed = cli([EX('infotable.xml'), '-'], { input: xml });
  assert.equal(mixed.code, 0, mixed.stderr);
  const records = jsonLines(mixed.stdout);
  assert.deepEqual(records.map((x) => [x.file, x.kind]), [[EX('infotable.xml'), '13f-table'], ['-', 'xbrl']]);
});

test('--csv writes one RFC 4180 row per holding of an information table', () => {
  const table = `<informationTable>
  <infoTable>
    <nameOfIssuer>SMITH, JONES &amp; "PARTNERS"</nameOfIssuer><titleOfClass>COM
CL A</titleOfClass>
    <cusip>000000001</cusip><value>10</value>
    <shrsOrPrnAmt><sshPrnamt>5</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>
    <investmentDiscretion>SOLE</investmentDiscretion><otherManager>1,2</otherManager>
    <votingAuthority><Sole>5</Sole><Shared>0</Shared><None>0</None></votingAuthority>
  </infoTable>
</informationTable>`;
  const dir = tempDir({ 'odd.xml': table });
  const odd = path.join(dir, 'odd.xml');
  const r = cli(['--csv', EX('infotable.xml'), odd]);
  assert.equal(r.code, 0, r.stderr);
  const rows = parseCsv(r.stdout);
  assert.deepEqual(rows[0], [
    'file', 'nameOfIssuer', 'titleOfClass', 'cusip', 'figi', 'value', 'sharesOrPrintAmount',
    'sharesOrPrintType', 'putCall', 'investmentDiscretion', 'otherManager', 'votingSole',
    'votingShared', 'votingNone', 'accessionNumber',
  ]);
  const { entries } = edgar.parseForm13FTable(read(EX('infotable.xml')));
  assert.equal(rows.length, 1 + entries.length + 1);
  const e = entries[1];
  assert.deepEqual(rows[2], [
    EX('infotable.xml'), e.nameOfIssuer, e.titleOfClass, e.cusip, e.figi ?? '', String(e.value),
    String(e.sharesOrPrintAmount.amount), e.sharesOrPrintAmount.sharesOrPrintType, e.putCall ?? '',
    e.investmentDiscretion, e.otherManager.join(';'), String(e.votingAuthority.sole),
    String(e.votingAuthority.shared), String(e.votingAuthority.none), '',
  ]);
  // Commas, quotes and line breaks survive the round trip.
  const last = rows[rows.length - 1];
  assert.deepEqual(last.slice(0, 4), [odd, 'SMITH, JONES & "PARTNERS"', 'COM\nCL A', '000000001']);
  assert.equal(last[10], '1;2');
  assert.match(r.stdout, /"SMITH, JONES & ""PARTNERS"""/);
});

test('--csv writes one row per XBRL fact, with its context flattened', () => {
  const r = cli(['--csv', EX('xbrl.xml')]);
  assert.equal(r.code, 0, r.stderr);
  const rows = parseCsv(r.stdout);
  assert.deepEqual(rows[0], ['file', 'concept', 'value', 'decimals', 'unit', 'entity', 'segments', 'instant', 'startDate', 'endDate', 'accessionNumber',
    'contextRef', 'typedMembers', 'scenarioMembers', 'text']);
  const { facts } = edgar.parseXbrl(read(EX('xbrl.xml')));
  assert.equal(rows.length, 1 + facts.length);
  const byConcept = (c, n = 0) => rows.filter((row) => row[1] === c)[n];
  assert.deepEqual(byConcept('Revenues', 1), [
    EX('xbrl.xml'), 'Revenues', '131700000', '-5', 'iso4217:USD', '0001764925',
    'ProductOrServiceAxis=IndustrialArmsMember', '', '2024-12-29', '2025-03-29', '', 'c-3', '', '', '131700000',
  ]);
  assert.deepEqual(byConcept('EarningsPerShareBasic').slice(2, 5), ['-0.17', '2', 'iso4217:USD/shares']);
  assert.deepEqual(byConcept('AmendmentFlag').slice(2, 5), ['false', '', '']);
  assert.deepEqual(byConcept('Goodwill').slice(2, 5), ['', '-5', 'iso4217:USD']);
  assert.equal(byConcept('CashAndCashEquivalentsAtCarryingValue')[7], '2025-03-29');
});

test('--csv to one stream keeps to the sheet of its first document, or of --kind', () => {
  const r = cli(['--csv', EX('infotable.xml'), EX('xbrl.xml'), EX('form4.xml')]);
  assert.equal(r.code, 1);
  assert.match(r.stderr, /xbrl\.xml: CsvKindMismatch: this is an XBRL instance, .*--output DIRECTORY/);
  assert.match(r.stderr, /form4\.xml: CsvKindMismatch: /);
  assert.ok(parseCsv(r.stdout).every((row) => row.length === 15));

  const forced = cli(['--csv', '--kind', 'ownership', EX('infotable.xml')]);
  assert.equal(forced.code, 1);
  assert.match(forced.stderr, /GenericFailure: documentType not found/);
  assert.deepEqual(parseCsv(forced.stdout).map((row) => row.length), [33]);
});

test('a broken file among good ones: exit code 1, the good results still written in order', () => {
  const dir = tempDir({ 'broken.xml': '<informationTable><infoTable>' });
  const broken = path.join(dir, 'broken.xml');
  const files = [EX('infotable.xml'), broken, EX('xbrl.xml')];
  const r = cli(['--jobs', '3', ...files]);
  assert.equal(r.code, 1);
  const records = jsonLines(r.stdout);
  assert.deepEqual(records.map((x) => x.file), files);
  assert.ok(records[0].result && records[2].result);
  const thrown = (() => { try { edgar.parseForm13FTable(fs.readFileSync(broken, 'utf8')); } catch (e) { return e; } })();
  assert.deepEqual(records[1], {
    file: broken, kind: '13f-table', error: { code: 'GenericFailure', message: thrown.message },
  });
  assert.equal(r.stderr, `${broken}: GenericFailure: ${thrown.message}\n`);
});

test('a file that cannot be read is an error for that file only', () => {
  const missing = path.join(os.tmpdir(), 'edgar-xml-no-such-file.xml');
  const r = cli([missing, EX('form4.xml')]);
  assert.equal(r.code, 1);
  const [first, second] = jsonLines(r.stdout);
  assert.equal(first.file, missing);
  assert.equal(first.kind, null);
  assert.equal(first.error.code, 'ENOENT');
  assert.equal(second.kind, 'ownership');
  assert.match(r.stderr, /edgar-xml-no-such-file\.xml: ENOENT: /);
});

test('a document of no known kind is an error for that file, not a crash', () => {
  const dir = tempDir({
    'page.xml': '<?xml version="1.0"?><html><body><p>hello</p></body></html>',
    'junk.xml': 'no markup at all',
    'empty.xml': '',
  });
  const r = cli([path.join(dir, 'page.xml'), path.join(dir, 'junk.xml'), path.join(dir, 'empty.xml'), EX('xbrl.xml')]);
  assert.equal(r.code, 1);
  const records = jsonLines(r.stdout);
  assert.equal(records.length, 4);
  assert.deepEqual(records.slice(0, 3).map((x) => [x.kind, x.error.code]), [
    [null, 'UnknownKind'], [null, 'NotXml'], [null, 'NotXml'],
  ]);
  assert.match(records[1].error.message, /plain text/);
  assert.match(records[2].error.message, /an empty file/);
  assert.equal(records[3].kind, 'xbrl');

  const single = cli([path.join(dir, 'page.xml')]);
  assert.equal(single.code, 1);
  assert.equal(single.stdout, '');
  assert.match(single.stderr, /page\.xml: UnknownKind: /);
});

test('--kind reads every document as the kind given', () => {
  // Holdings under a root and a wrapper that detection does not know.
  const holdings = read(EX('infotable.xml')).match(/<infoTable>[\s\S]*<\/infoTable>/)[0];
  const dir = tempDir({ 'holdings.xml': `<report>${holdings}</report>` });
  const file = path.join(dir, 'holdings.xml');
  const r = cli(['--kind', '13f-table', file]);
  assert.equal(r.code, 0, r.stderr);
  assert.equal(JSON.parse(r.stdout).entries.length, edgar.parseForm13FTable(read(EX('infotable.xml'))).entries.length);
  const forced = jsonLines(cli(['--kind=xbrl', EX('infotable.xml'), EX('form4.xml')]).stdout);
  assert.deepEqual(forced.map((x) => [x.kind, x.result]), [['xbrl', { facts: [] }], ['xbrl', { facts: [] }]]);
});

test('--output writes to the file and nothing to standard output', () => {
  const dir = tempDir({});
  const out = path.join(dir, 'out.jsonl');
  const r = cli(['--output', out, EX('infotable.xml'), EX('form4.xml')]);
  assert.equal(r.code, 0, r.stderr);
  assert.equal(r.stdout, '');
  assert.equal(fs.readFileSync(out, 'utf8'), cli([EX('infotable.xml'), EX('form4.xml')]).stdout);

  const csv = path.join(dir, 'facts.csv');
  assert.equal(cli(['-o', csv, '--csv', EX('xbrl.xml')]).code, 0);
  assert.equal(fs.readFileSync(csv, 'utf8'), cli(['--csv', EX('xbrl.xml')]).stdout);
});

test('bad usage: exit code 2 with the usage text, nothing parsed', () => {
  const cases = [
    [[], /no PATH given/],
    [['--bogus', EX('xbrl.xml')], /unknown option --bogus/],
    [['--kind', '10k', EX('xbrl.xml')], /--kind must be one of 13f, 13f-table, ownership, xbrl/],
    [['--jobs', '0', EX('xbrl.xml')], /--jobs must be a positive whole number/],
    [['--jobs', 'two', EX('xbrl.xml')], /--jobs must be a positive whole number/],
    [[EX('xbrl.xml'), '--output'], /--output needs a value/],
    [['--output=', EX('xbrl.xml')], /--output needs a file name/],
    [['-', '-'], /standard input \(-\) can be read only once/],
    [['--quiet=yes', EX('xbrl.xml')], /--quiet takes no value/],
    [['-x', EX('xbrl.xml')], /unknown option -x/],
    [['--csv', '--jsonl', EX('xbrl.xml')], /--csv and --jsonl exclude each other/],
    [['-o', os.tmpdir(), EX('xbrl.xml')], /is a directory, which only --csv writes into/],
    [['-o', path.join(os.tmpdir(), 'no-such-dir-edgar', 'x'), EX('xbrl.xml')], /cannot write/],
  ];
  for (const [args, message] of cases) {
    const r = cli(args, { input: '' });
    assert.equal(r.code, 2, `${args.join(' ')}: ${r.stderr}`);
    assert.match(r.stderr, message);
    assert.equal(r.stdout, '');
  }
  assert.match(cli(['--bogus', 'x']).stderr, /usage: edgar-xml \[options\] PATH/);
});

test('--help and --version', () => {
  const help = cli(['--help']);
  assert.equal(help.code, 0);
  assert.match(help.stdout, /^usage: edgar-xml \[options\] PATH\.\.\./);
  for (const option of ['--kind', '--csv', '--output', '--jobs', '--quiet', '--help', '--version']) {
    assert.ok(help.stdout.includes(option), option);
  }
  const version = cli(['-V']);
  assert.equal(version.code, 0);
  assert.equal(version.stdout, `${require('../package.json').version}\n`);
});

test('-- ends the options, so a file may start with a dash', () => {
  const dir = tempDir({ '-odd.xml': read(EX('form4.xml')) });
  const r = cli(['--', '-odd.xml'], { cwd: dir });
  assert.equal(r.code, 0, r.stderr);
  assert.equal(JSON.parse(r.stdout).documentType, '4');
});

// On a terminal: pretty JSON for one file, a progress line on standard
// error for several, none with --quiet. `script` gives the child a terminal.
const script = spawnSync('script', ['--version'], { encoding: 'utf8' });
test('on a terminal: pretty JSON, a progress line, --quiet', { skip: script.status !== 0 && 'no script(1)' }, () => {
  const onTty = (args) => {
    const cmd = [process.execPath, BIN, ...args].map((a) => `'${a}'`).join(' ');
    const r = spawnSync('script', ['-qec', cmd, '/dev/null'], { cwd: ROOT, encoding: 'utf8', input: '' });
    return { code: r.status, out: r.stdout.replace(/\r\n/g, '\n') };
  };
  const pretty = onTty([EX('infotable.xml')]);
  assert.equal(pretty.code, 0);
  assert.ok(pretty.out.includes(JSON.stringify(edgar.parseForm13FTable(read(EX('infotable.xml'))), null, 2)));

  const several = onTty(['--jobs', '2', EX('infotable.xml'), EX('form4.xml'), EX('xbrl.xml')]);
  assert.equal(several.code, 0);
  assert.match(several.out, /edgar-xml: 3 files, 3 documents, 0 skipped, 0 failed, [\d.]+ MB in [\d.]+ s\n/);

  const quiet = onTty(['--quiet', '--jobs', '2', EX('infotable.xml'), EX('form4.xml')]);
  assert.equal(quiet.code, 0);
  assert.doesNotMatch(quiet.out, /files\/s|edgar-xml: /);
});

test('no progress line when standard error is not a terminal', () => {
  const r = cli(['--jobs', '2', EX('infotable.xml'), EX('form4.xml'), EX('xbrl.xml')]);
  assert.equal(r.code, 0);
  assert.equal(r.stderr, '');
});
