'use strict';
// What the command line reads besides plain UTF-8 XML files: full
// submissions, gzip, tar archives, other encodings, files that are not
// XML, filing folders; and how it skips, fails and counts.

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync, execFileSync } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const tar = require('tar-stream');
const edgar = require('..');
const { submissionTxt, submissionNc } = require('./helpers/submission');

const ROOT = path.resolve(__dirname, '..');
const BIN = path.join(ROOT, 'bin', 'edgar-xml.js');
const example = (name) => fs.readFileSync(path.join(ROOT, 'examples', name), 'utf8');
const FORM4 = example('form4.xml');
const TABLE = example('infotable.xml');
const PRIMARY = example('form13f.xml');
const XBRL = example('xbrl.xml');

function cli(args, { input } = {}) {
  const r = spawnSync(process.execPath, [BIN, ...args], { cwd: ROOT, input, encoding: 'utf8' });
  return { code: r.status, stdout: r.stdout, stderr: r.stderr };
}
const jsonLines = (text) => text.split('\n').filter((l) => l !== '').map((l) => JSON.parse(l));

const made = [];
after(() => { for (const dir of made) fs.rmSync(dir, { recursive: true, force: true }); });
function tempDir(files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-inputs-'));
  made.push(dir);
  for (const [name, content] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), content);
  }
  return dir;
}

const PEM_HEAD = [
  '-----BEGIN PRIVACY-ENHANCED MESSAGE-----',
  'Proc-Type: 2001,MIC-CLEAR',
  'Originator-Name: webmaster@www.sec.gov',
  'Originator-Key-Asymmetric:',
  ' MFgwCgYEVQgBAQICAf8DSgAwRwJAW2sNKK9AVtBzYZmr6aGjlWyK3XmZv3dTINen',
  'MIC-Info: RSA-MD5,RSA,',
  ' AHxm/u6lqdt8X6gebNqy9afC2kLXg+GVIOlG/Vrrw/dTCPGwM15+hT6AZMfDSvFZ',
  '',
].join('\n');

const THIRTEEN_F = {
  accession: '0001987654-25-000003', formType: '13F-HR', filed: '20250512',
  documents: [
    { type: '13F-HR', filename: 'primary_doc.xml', xml: PRIMARY },
    { type: 'INFORMATION TABLE', filename: 'infotable.xml', xml: TABLE },
    { type: 'EX-99', filename: 'letter.htm', text: '<HTML><BODY><P>To our clients</P></BODY></HTML>' },
  ],
};

const gzip = (text) => zlib.gzipSync(Buffer.from(text));

// A tar archive of the entries ([name, content], or [name, { type,
// linkname }] for a link), gzipped when asked.
function tarball(entries, { gzipped = true } = {}) {
  return new Promise((resolve, reject) => {
    const pack = tar.pack();
    const chunks = [];
    for (const [name, content] of entries) {
      if (typeof content === 'string' || Buffer.isBuffer(content)) pack.entry({ name }, Buffer.from(content));
      else pack.entry({ name, ...content });
    }
    pack.finalize();
    const out = gzipped ? pack.pipe(zlib.createGzip()) : pack;
    out.on('data', (c) => chunks.push(c));
    out.on('end', () => resolve(Buffer.concat(chunks)));
    out.on('error', reject);
  });
}

test('a full submission: every XML document is a record of its own, the rest is left out', () => {
  const dir = tempDir({ '0001987654-25-000003.txt': submissionTxt(THIRTEEN_F) });
  const file = path.join(dir, '0001987654-25-000003.txt');
  for (const args of [[file], [dir]]) {
    const r = cli(args);
    assert.equal(r.code, 0, r.stderr);
    const records = jsonLines(r.stdout);
    assert.deepEqual(records.map((x) => Object.keys(x)), Array(2).fill(['file', 'document', 'accessionNumber', 'formType', 'filingDate', 'kind', 'result']));
    assert.deepEqual(records.map(({ result, ...rest }) => rest), [
      { file, document: { sequence: '1', type: '13F-HR', filename: 'primary_doc.xml' }, accessionNumber: '0001987654-25-000003', formType: '13F-HR', filingDate: '2025-05-12', kind: '13f' },
      { file, document: { sequence: '2', type: 'INFORMATION TABLE', filename: 'infotable.xml' }, accessionNumber: '0001987654-25-000003', formType: '13F-HR', filingDate: '2025-05-12', kind: '13f-table' },
    ]);
    assert.deepEqual(records[0].result, edgar.parseForm13F(PRIMARY));
    assert.deepEqual(records[1].result, edgar.parseForm13FTable(TABLE));
  }
});

test('a submission in a privacy-enhanced-message wrapper, and a feed file with bare CR line ends', () => {
  const cr = (s) => s.replace(/\r?\n/g, '\r');
  const form4 = { accession: '0001822031-25-000007', formType: '4', filed: '20250305', documents: [{ type: '4', filename: 'wk-form4.xml', xml: FORM4 }] };
  const dir = tempDir({
    'pem.txt': `${PEM_HEAD}${submissionTxt(form4)}-----END PRIVACY-ENHANCED MESSAGE-----\n`,
    'feed.nc': cr(submissionNc(form4)),
  });
  const r = cli([path.join(dir, 'pem.txt'), path.join(dir, 'feed.nc')]);
  assert.equal(r.code, 0, r.stderr);
  const records = jsonLines(r.stdout);
  assert.equal(records.length, 2);
  for (const rec of records) {
    assert.deepEqual([rec.accessionNumber, rec.formType, rec.filingDate, rec.kind], ['0001822031-25-000007', '4', '2025-03-05', 'ownership']);
    assert.deepEqual(rec.document, { sequence: '1', type: '4', filename: 'wk-form4.xml' });
  }
  assert.deepEqual(records[0].result, edgar.parseOwnershipForm(FORM4));
  assert.deepEqual(records[1].result, edgar.parseOwnershipForm(cr(FORM4)));
});

test('a submission without XML: an error when named, skipped and counted when found', () => {
  const text = submissionTxt({ accession: '0000000001-25-000001', formType: '8-K', filed: '20250102', documents: [{ type: '8-K', filename: 'a.htm', text: '<HTML></HTML>' }] });
  const dir = tempDir({ 'only-html.txt': text, 'notes.txt': 'call the broker\n' });
  const named = cli([path.join(dir, 'only-html.txt')]);
  assert.equal(named.code, 1);
  assert.match(named.stderr, /only-html\.txt: NoXmlDocument: a submission of 1 document \(8-K\), none of them XML\n/);

  const found = cli(['--verbose', dir]);
  assert.equal(found.code, 0, found.stderr);
  assert.equal(found.stdout, '');
  assert.match(found.stderr, /notes\.txt: skipped: not a full submission\n/);
  assert.match(found.stderr, /only-html\.txt: skipped: a submission of 1 document/);
  assert.match(found.stderr, /edgar-xml: 2 files, 0 documents, 2 skipped, 0 failed, [\d.]+ MB in [\d.]+ s\n$/);
});

test('gzip is told by its bytes, whatever the name', () => {
  const dir = tempDir({
    'a/table.xml.gz': gzip(TABLE),
    'a/0001987654-25-000003.txt.gz': gzip(submissionTxt(THIRTEEN_F)),
    'b/form4.download': gzip(FORM4),
    'b/broken.xml.gz': gzip(FORM4).subarray(0, 40),
  });
  const walked = cli([path.join(dir, 'a')]);
  assert.equal(walked.code, 0, walked.stderr);
  assert.deepEqual(jsonLines(walked.stdout).map((x) => [path.basename(x.file), x.kind]), [
    ['0001987654-25-000003.txt.gz', '13f'], ['0001987654-25-000003.txt.gz', '13f-table'], ['table.xml.gz', '13f-table'],
  ]);
  const single = cli([path.join(dir, 'b', 'form4.download')]);
  assert.equal(single.code, 0, single.stderr);
  assert.deepEqual(JSON.parse(single.stdout), edgar.parseOwnershipForm(FORM4));
  const broken = cli([path.join(dir, 'b', 'broken.xml.gz')]);
  assert.equal(broken.code, 1);
  assert.match(broken.stderr, /broken\.xml\.gz: BadGzip: the gzip data cannot be decompressed: /);
});

test('a feed archive is read as a stream; members are named ARCHIVE/MEMBER', async () => {
  const form4 = { accession: '0001822031-25-000007', formType: '4', filed: '20250305', documents: [{ type: '4', filename: 'f4.xml', xml: FORM4 }] };
  const feed = await tarball([
    ['0001822031-25-000007.nc', submissionNc(form4)],
    ['0001987654-25-000003.nc', submissionNc({ ...THIRTEEN_F, documents: THIRTEEN_F.documents.slice(0, 2) })],
    ['README', 'not a filing'],
    ['x/table.xml', TABLE],
  ]);
  const dir = tempDir({ '20250305.nc.tar.gz': feed, 'plain.tar': await tarball([['t.xml', TABLE]], { gzipped: false }) });
  const archive = path.join(dir, '20250305.nc.tar.gz');
  const r = cli(['--verbose', archive]);
  assert.equal(r.code, 0, r.stderr);
  const records = jsonLines(r.stdout);
  assert.deepEqual(records.map((x) => [x.file, x.kind, x.accessionNumber]), [
    [`${archive}/0001822031-25-000007.nc`, 'ownership', '0001822031-25-000007'],
    [`${archive}/0001987654-25-000003.nc`, '13f', '0001987654-25-000003'],
    [`${archive}/0001987654-25-000003.nc`, '13f-table', '0001987654-25-000003'],
    [`${archive}/x/table.xml`, '13f-table', undefined],
  ]);
  assert.deepEqual(records[0].result, edgar.parseOwnershipForm(FORM4));
  assert.deepEqual(records[3].result, edgar.parseForm13FTable(TABLE));
  assert.match(r.stderr, /README: skipped: not a name of the files read/);

  // In a directory walk, and from standard input.
  assert.deepEqual(jsonLines(cli([dir]).stdout).map((x) => path.relative(dir, x.file)),
    ['20250305.nc.tar.gz/0001822031-25-000007.nc', '20250305.nc.tar.gz/0001987654-25-000003.nc', '20250305.nc.tar.gz/0001987654-25-000003.nc', '20250305.nc.tar.gz/x/table.xml', 'plain.tar/t.xml']);
  const piped = cli(['-'], { input: feed });
  assert.equal(piped.code, 0, piped.stderr);
  assert.deepEqual(jsonLines(piped.stdout).map((x) => x.file), ['-/0001822031-25-000007.nc', '-/0001987654-25-000003.nc', '-/0001987654-25-000003.nc', '-/x/table.xml']);

  const cut = path.join(dir, 'cut.tar.gz');
  fs.writeFileSync(cut, feed.subarray(0, Math.floor(feed.length / 2)));
  const damaged = cli([cut]);
  assert.equal(damaged.code, 1);
  assert.match(damaged.stderr, /cut\.tar\.gz: BadArchive: the archive cannot be read further: /);
});

test('documents are decoded by byte order mark, else by their declaration', async (t) => {
  const name = 'SOCIÉTÉ GÉNÉRALE – “ÉTOILE”';
  const table = TABLE.replace('APPLE INC', name).replace('encoding="UTF-8"', 'encoding="ENC"');
  const bom16 = (le, s) => {
    const body = Buffer.from(s, 'utf16le');
    if (!le) body.swap16();
    return Buffer.concat([Buffer.from(le ? [0xFF, 0xFE] : [0xFE, 0xFF]), body]);
  };
  // windows-1252 bytes: É is 0xC9, the en dash 0x96, curly quotes 0x93 and 0x94.
  const cp1252 = (s) => Buffer.from(s.replace(/–/g, '\x96').replace(/“/g, '\x93').replace(/”/g, '\x94'), 'latin1');
  const cases = [
    ['UTF-16 LE with a mark', bom16(true, table.replace('ENC', 'UTF-16'))],
    ['UTF-16 BE with a mark', bom16(false, table.replace('ENC', 'UTF-16'))],
    ['UTF-8 with a mark', Buffer.concat([Buffer.from([0xEF, 0xBB, 0xBF]), Buffer.from(table.replace('ENC', 'UTF-8'))])],
    ['ISO-8859-1, read as windows-1252', cp1252(table.replace('ENC', 'ISO-8859-1'))],
    ['windows-1252', cp1252(table.replace('ENC', 'windows-1252'))],
    ['UTF-16 named by a declaration written in single bytes', Buffer.from(table.replace('ENC', 'UTF-16'))],
  ];
  for (const [label, bytes] of cases) {
    await t.test(label, () => {
      const dir = tempDir({ 'table.xml': bytes });
      const r = cli([path.join(dir, 'table.xml')]);
      assert.equal(r.code, 0, r.stderr);
      assert.equal(JSON.parse(r.stdout).entries[0].nameOfIssuer, name);
    });
  }
  await t.test('an encoding it cannot decode', () => {
    const dir = tempDir({ 'table.xml': table.replace('ENC', 'x-mac-klingon') });
    const r = cli([path.join(dir, 'table.xml'), path.join(dir, 'table.xml')]);
    assert.equal(r.code, 1);
    assert.deepEqual(jsonLines(r.stdout)[0], {
      file: path.join(dir, 'table.xml'), kind: null,
      error: { code: 'UnsupportedEncoding', message: 'the document is encoded in "x-mac-klingon", which this tool cannot decode (it reads UTF-8, UTF-16, US-ASCII, ISO-8859-1 and windows-1252)' },
    });
  });
});

test('files that are not XML say what they look like', async (t) => {
  const cases = [
    ['error.xml', '<!DOCTYPE html>\n<html><head><title>SEC.gov | Request Rate Threshold Exceeded</title></head></html>', 'an HTML page'],
    ['page.htm.xml', '\n<HTML>\n<BODY>Form 4</BODY></HTML>', 'an HTML page'],
    ['report.xml', Buffer.from('%PDF-1.4\n%\xE2\xE3\n', 'latin1'), 'a PDF document'],
    ['index.xml', '{"directory":{"item":[]}}', 'JSON or other text'],
    ['exhibit.xml', 'begin 644 exhibit.pdf\nM)5!$1BTQ+C0*\n', 'uuencoded data'],
    ['twice.xml.gz', gzip(gzip(FORM4)), 'gzip inside gzip'],
  ];
  for (const [file, content, looks] of cases) {
    await t.test(file, () => {
      const dir = tempDir({ [file]: content });
      const r = cli([path.join(dir, file)]);
      assert.equal(r.code, 1);
      assert.equal(r.stdout, '');
      assert.equal(r.stderr, `${path.join(dir, file)}: NotXml: this is ${looks}${looks.endsWith('text') ? ', with no markup at its start' : ''}, not XML\n`);
    });
  }
});

test('a filing folder: linkbases and other XML of no known kind are skipped, not errors', () => {
  const linkbase = '<?xml version="1.0"?><link:linkbase xmlns:link="http://www.xbrl.org/2003/linkbase"><link:calculationLink/></link:linkbase>';
  const summary = '<?xml version="1.0"?><FilingSummary><ReportType>10-Q</ReportType></FilingSummary>';
  const dir = tempDir({
    'nwrb-20250329.xml': XBRL, 'nwrb-20250329_cal.xml': linkbase, 'FilingSummary.xml': summary, 'R1.htm': '<html></html>',
  });
  const r = cli(['-v', dir]);
  assert.equal(r.code, 0, r.stderr);
  const records = jsonLines(r.stdout);
  assert.deepEqual(records.map((x) => [path.basename(x.file), x.kind]), [['nwrb-20250329.xml', 'xbrl']]);
  assert.deepEqual(records[0].result, edgar.parseXbrl(XBRL));
  assert.match(r.stderr, /FilingSummary\.xml: skipped: an XML document of no known kind\n/);
  assert.match(r.stderr, /nwrb-20250329_cal\.xml: skipped: /);
  assert.match(r.stderr, /3 files, 1 document, 2 skipped, 0 failed/);
  // Named on the command line, a document of no known kind stays an error.
  const named = cli([path.join(dir, 'FilingSummary.xml')]);
  assert.equal(named.code, 1);
  assert.match(named.stderr, /FilingSummary\.xml: UnknownKind: /);
});

test('names with line breaks and terminal escapes: exact in the records, escaped on standard error; links skipped', async () => {
  const dir = tempDir({ 'a.tar': await tarball([['bad\nname.xml', '<html><body>x</body></html>'], ['\x1b[31mred\x07.txt', 'notes'], ['ok\r.xml', FORM4],
    ['etc.xml', { type: 'symlink', linkname: '/etc/passwd' }], ['again.xml', { type: 'link', linkname: 'ok\r.xml' }]], { gzipped: false }) });
  const file = path.join(dir, 'a.tar');
  const r = cli(['--verbose', file]);
  assert.equal(r.code, 1);
  assert.deepEqual(jsonLines(r.stdout).map((x) => [x.file, x.kind]), [[`${file}/bad\nname.xml`, null], [`${file}/ok\r.xml`, 'ownership']]);
  const lines = r.stderr.split('\n');
  assert.ok(lines.includes(`${file}/bad\\nname.xml: NotXml: this is an HTML page, not XML`), r.stderr);
  assert.ok(lines.includes(`${file}/\\x1b[31mred\\x07.txt: skipped: not a full submission`), r.stderr);
  assert.ok(lines.includes(`${file}/etc.xml: skipped: a symbolic link, which is not followed`), r.stderr);
  assert.ok(lines.includes(`${file}/again.xml: skipped: a hard link, which is not followed`), r.stderr);
  assert.match(r.stderr, /edgar-xml: 5 files, 2 documents, 3 skipped, 1 failed, /);
});

// A FIFO is what `edgar-xml <(zcat x.gz)` names. Opening one to peek at
// it, or reading it where a signal cannot reach, took its writer's bytes
// or left the command waiting for ever.
test('a FIFO is read once, as a stream, as standard input is', { skip: process.platform === 'win32' }, async (t) => {
  const feed = await tarball([['f4.xml', FORM4], ['t.xml', TABLE]]);
  const form4 = path.join(ROOT, 'examples', 'form4.xml');
  const cases = [
    ['a document, alone', FORM4, (fifo) => [fifo], (r) => assert.deepEqual(JSON.parse(r.stdout), edgar.parseOwnershipForm(FORM4))],
    ['a document, then a file', FORM4, (fifo) => [fifo, form4],
      (r, fifo) => assert.deepEqual(jsonLines(r.stdout).map((x) => [x.file, x.kind]), [[fifo, 'ownership'], [form4, 'ownership']])],
    ['a gzipped tar archive', feed, (fifo) => [fifo],
      (r, fifo) => assert.deepEqual(jsonLines(r.stdout).map((x) => [x.file, x.kind]), [[`${fifo}/f4.xml`, 'ownership'], [`${fifo}/t.xml`, '13f-table']])],
  ];
  for (const [name, content, args, check] of cases) {
    await t.test(name, async () => {
      const fifo = path.join(tempDir(), 'input');
      execFileSync('mkfifo', [fifo]);
      const child = spawn(process.execPath, [BIN, ...args(fifo)], { cwd: ROOT, stdio: ['ignore', 'pipe', 'pipe'] });
      const out = { stdout: '', stderr: '' };
      child.stdout.on('data', (c) => { out.stdout += c; });
      child.stderr.on('data', (c) => { out.stderr += c; });
      const [code] = await Promise.all([once(child, 'close'), fs.promises.writeFile(fifo, content)]);
      assert.equal(code[0], 0, out.stderr);
      check(out, fifo);
    });
  }
});

test('a file too large for a JavaScript string fails with its name', () => {
  const dir = tempDir();
  const huge = path.join(dir, 'huge.xml');
  // Sparse: it takes no room on disk and is refused before it is read.
  fs.writeFileSync(huge, '');
  fs.truncateSync(huge, 2 ** 31);
  for (const args of [[huge], [huge, path.join(ROOT, 'examples', 'form4.xml')]]) {
    const r = cli(args);
    assert.equal(r.code, 1);
    assert.match(r.stderr, new RegExp(`^${huge.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}: FileTooLarge: 2147483648 bytes: the text is longer than a JavaScript string can hold`));
  }
});

test('--jsonl gives a record for a single document; -j4 and --jobs=4 are read', () => {
  const file = path.join('examples', 'form4.xml');
  const r = cli(['--jsonl', file]);
  assert.equal(r.code, 0, r.stderr);
  assert.deepEqual(jsonLines(r.stdout), [{ file, kind: 'ownership', result: edgar.parseOwnershipForm(FORM4) }]);
  const files = [file, path.join('examples', 'xbrl.xml'), file];
  const expected = cli(['--jobs', '1', ...files]).stdout;
  for (const form of [['-j4'], ['--jobs=4'], ['-qj4']]) assert.equal(cli([...form, ...files]).stdout, expected, form.join(' '));
  assert.match(cli(['-j', path.join(os.tmpdir(), 'edgar-xml-missing.xml')]).stderr, /--jobs must be a positive whole number/);
});

test('a file that cannot be read names its system error once', () => {
  const missing = path.join(os.tmpdir(), 'edgar-xml-missing.xml');
  const r = cli([missing]);
  assert.equal(r.code, 1);
  assert.equal(r.stderr, `${missing}: ENOENT: no such file or directory, open '${missing}'\n`);
});
