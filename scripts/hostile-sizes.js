#!/usr/bin/env node
'use strict';
// Hostile sizes: documents far larger than any real filing, for every
// reader, each run in a child process of its own so that a crash shows as a
// crash (and one case's memory does not burden the next). Every case must
// give the right result or a clear error; the repeated-part cases also run
// at a tenth of their size, and the full size may take at most 40 times as
// long: linear work gives 10 (up to 25 where the larger tables no longer fit
// the processor caches), a quadratic loop 100.
//
//   npm run test:hostile              every case
//   npm run test:hostile -- NAME ...  only these cases
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const { constants } = require('node:buffer');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const documents = require('./documents.js');

const MB = 1000 * 1000;
const MAX_RATIO = 40;

// Each case: the function, a builder for size n, the full size, and a check
// of the result or the error. scaled cases are also timed at n / 10; heapMb
// sets the child's heap limit (8192 MB otherwise).
const CASES = {
  holdings: {
    what: 'information table with 1,000,000 holdings',
    fn: 'parseForm13FTable',
    size: 1000000,
    scaled: true,
    build: (n) => documents.infoTable(n, { compact: true }),
    check: (r, n) => {
      assert.equal(r.entries.length, n);
      assert.deepEqual(r.entries[n - 1], {
        nameOfIssuer: `ISSUER ${n - 1} INC`, titleOfClass: 'COM', cusip: String(n - 1).padStart(9, '0'), value: n - 1,
        sharesOrPrintAmount: { amount: (n - 1) * 10, sharesOrPrintType: 'SH' }, investmentDiscretion: 'SOLE',
        otherManager: [], votingAuthority: { sole: (n - 1) % 1000, shared: 0, none: 0 },
      });
    },
  },
  'xbrl-contexts': {
    what: 'XBRL instance with 200,000 contexts and 1,000,000 facts on one context',
    fn: 'parseXbrl',
    size: 1000000,
    scaled: true,
    build: (n) => documents.xbrlInstance({ contexts: n / 5, facts: n, shared: true, compact: true }),
    check: (r, n) => {
      assert.equal(r.facts.length, n);
      const context = { entity: '0000320193', segments: [], period: { instant: '2024-09-28' } };
      assert.deepEqual(r.facts[0].context, context);
      assert.deepEqual(r.facts[n - 1].context, context);
      assert.notEqual(r.facts[0].context, r.facts[1].context);
      assert.deepEqual(r.facts[n - 1], { context, concept: 'AmendmentFlag', value: false });
    },
  },
  footnotes: {
    what: 'ownership document with 100,000 footnotes and 100,000 footnote ids on one value',
    fn: 'parseOwnershipForm',
    size: 100000,
    scaled: true,
    build: (n) => documents.ownershipForm({ transactions: 1, footnotes: n, footnoteIds: n }),
    check: (r, n) => {
      assert.equal(r.footnotes.length, n);
      assert.equal(r.footnotes[n - 1].id, `F${n}`);
      const ids = r.nonDerivativeTable.transactions[0].transactionAmounts.shares.footnoteIds;
      assert.equal(ids.length, n);
      assert.equal(ids[n - 1], `F${n}`);
    },
  },
  'other-managers': {
    what: '13F primary document with 100,000 other managers',
    fn: 'parseForm13F',
    size: 100000,
    scaled: true,
    build: (n) => documents.form13fPrimary({ otherManagers: n, compact: true }),
    check: (r, n) => {
      const list = r.formData.summaryPage.otherManagers;
      assert.equal(list.length, n);
      assert.deepEqual(list[n - 1], { sequenceNumber: n, manager: { cik: String(n - 1).padStart(10, '0'), name: `M${n - 1}` } });
    },
  },
  'string-300mb': {
    what: '300 MB information table whose one holding has a 300 MB issuer name',
    fn: 'parseForm13FTable',
    size: 300 * MB,
    build: (n) => {
      const skeleton = documents.infoTable(1, { compact: true, issuer: () => '' });
      return documents.infoTable(1, { compact: true, issuer: () => 'A'.repeat(n - skeleton.length) });
    },
    check: (r, n) => {
      assert.equal(r.entries.length, 1);
      assert.equal(r.entries[0].nameOfIssuer.length, n - documents.infoTable(1, { compact: true, issuer: () => '' }).length);
      assert.match(r.entries[0].nameOfIssuer.slice(-10), /^A{10}$/);
    },
  },
  'string-300mb-utf8': {
    what: 'ownership document of 300 MB in UTF-8: remarks of 150,000,000 two-byte characters',
    fn: 'parseOwnershipForm',
    size: 150 * MB,
    build: (n) => documents.ownershipForm({ remarks: '\u00e9'.repeat(n) }),
    check: (r, n) => {
      assert.equal(r.remarks.length, n);
      assert.equal(r.remarks.slice(0, 3), '\u00e9\u00e9\u00e9');
    },
  },
  // V8 makes a string from at most 0x1fffffe8 bytes of UTF-8, half a
  // gibibyte, though far longer texts fit as one-byte or two-byte strings.
  'string-over-utf8-limit-latin1': {
    what: 'ownership document whose remarks are 268,435,445 characters \u00e9 (just over 512 MiB of UTF-8)',
    fn: 'parseOwnershipForm',
    size: 268435445,
    build: (n) => documents.ownershipForm({ remarks: '\u00e9'.repeat(n) }),
    check: (r, n) => {
      assert.equal(r.remarks.length, n);
      assert.equal(r.remarks, '\u00e9'.repeat(n));
    },
  },
  'string-over-utf8-limit-utf16': {
    what: 'ownership document whose remarks are 178,956,971 characters \u4e2d (just over 512 MiB of UTF-8)',
    fn: 'parseOwnershipForm',
    size: 178956971,
    build: (n) => documents.ownershipForm({ remarks: '\u4e2d'.repeat(n - 1) + '\u{1f600}' }),
    check: (r, n) => {
      assert.equal(r.remarks.length, n + 1);
      assert.equal(r.remarks, '\u4e2d'.repeat(n - 1) + '\u{1f600}');
    },
  },
};

// The whole-instance reader (edgar-xml/xbrl): many facts and contexts,
// tuples nested deeper than any call stack, and a footnote link as long as
// the rest of the instance.
CASES['xbrl-instance'] = {
  what: 'whole XBRL instance with 200,000 contexts and 1,000,000 facts',
  fn: 'parseXbrlInstance',
  size: 1000000,
  scaled: true,
  build: (n) => documents.xbrlInstance({ contexts: n / 5, facts: n, compact: true }),
  check: (r, n) => {
    assert.equal(r.facts.length, n);
    assert.equal(Object.keys(r.contexts).length, n / 5);
    const last = r.facts[n - 1];
    assert.deepEqual([last.concept, last.text, last.value], ['AmendmentFlag', 'false', false]);
    assert.equal(r.contexts[last.contextRef].id, last.contextRef);
  },
};
CASES['xbrl-instance-tuples'] = {
  what: 'whole XBRL instance with 1,000,000 nested tuples around one fact',
  fn: 'parseXbrlInstance',
  size: 1000000,
  scaled: true,
  build: (n) => `<xbrl>${'<t>'.repeat(n)}<v contextRef="c">1</v>${'</t>'.repeat(n)}</xbrl>`,
  check: (r, n) => {
    assert.equal(r.tuples.length, n);
    assert.deepEqual([r.facts.length, r.facts[0].tuple, r.facts[0].position], [1, n - 1, 0]);
  },
};
CASES['xbrl-instance-footnotes'] = {
  what: 'whole XBRL instance with one footnote link of 300,000 locators, arcs and footnotes',
  fn: 'parseXbrlInstance',
  size: 300000,
  scaled: true,
  build: (n) => {
    const parts = [];
    for (let i = 0; i < n; i++) {
      parts.push(`<l:loc x:href="#f${i}" x:label="a${i}"/><l:footnoteArc x:from="a${i}" x:to="n${i % 1000}"/>`,
        `<l:footnote x:label="n${i}">note ${i}</l:footnote>`);
    }
    return `<xbrl xmlns:l="http://www.xbrl.org/2003/linkbase" xmlns:x="http://www.w3.org/1999/xlink"><l:footnoteLink>${parts.join('')}</l:footnoteLink></xbrl>`;
  },
  check: (r, n) => {
    assert.equal(r.footnotes.length, n);
    assert.equal(r.footnotes[999].factIds.length, n / 1000);
    assert.deepEqual(r.footnotes[n - 1].factIds, []);
  },
};

// The command line's XBRL sheet repeats a context's members on each row of
// its facts: a small instance could ask for more text than a string holds,
// and fails on its own instead of stopping its worker.
CASES['xbrl-sheet-members'] = {
  what: 'XBRL sheet of 20,000 facts on one context of 5,000 members (a 2 MB instance)',
  all: () => {
    const { parseXbrlInstance } = require('../xbrl');
    const { formatRecords } = require('../bin/lib/format');
    const members = Array.from({ length: 5000 }, (_, i) => `<d:explicitMember dimension="a:Axis${i}">a:Member${i}</d:explicitMember>`);
    const facts = Array.from({ length: 20000 }, (_, i) => `<a:Revenues contextRef="c">${i}</a:Revenues>`);
    const xml = '<x:xbrl xmlns:x="http://www.xbrl.org/2003/instance" xmlns:d="http://xbrl.org/2006/xbrldi" xmlns:a="http://example.com/a">' +
      `<x:context id="c"><x:entity><x:identifier scheme="s">1</x:identifier><x:segment>${members.join('')}</x:segment></x:entity>` +
      `<x:period><x:instant>2024-09-28</x:instant></x:period></x:context>${facts.join('')}</x:xbrl>`;
    const record = { file: 'members.xml', kind: 'xbrl', result: parseXbrlInstance(xml) };
    assert.deepEqual(formatRecords([record], 'csv'), []);
    assert.equal(record.error.code, 'SheetTooLarge');
    assert.match(record.error.message, /longer than a JavaScript string can hold/);
  },
};

// The command line on what a user can name: each case runs it as a user
// would, and checks the code, the file named and the exit status.
function edgarXml(args) {
  const r = spawnSync(process.execPath, [path.join(__dirname, '..', 'bin', 'edgar-xml.js'), ...args],
    { encoding: 'utf8', maxBuffer: 1 << 30 });
  return { code: r.status, stdout: r.stdout, stderr: r.stderr };
}
const FORM4_EXAMPLE = path.join(__dirname, '..', 'examples', 'form4.xml');

// Not in UTF-8, a document's result is an object made from its text, and
// its JSON one string: 60,000 facts on one context of 100 members make
// about 780 MB of it.
CASES['cli-result-json'] = {
  what: 'command line: JSON Lines of a windows-1252 instance whose result is 780 MB of JSON text',
  all: () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-hostile-'));
    const file = path.join(dir, 'members-1252.xml');
    try {
      const members = Array.from({ length: 100 }, (_, i) => `<xbrldi:explicitMember dimension="d:D${i}">m:${'M'.repeat(90)}${i}</xbrldi:explicitMember>`).join('');
      fs.writeFileSync(file, '<?xml version="1.0" encoding="windows-1252"?><xbrl xmlns="http://www.xbrl.org/2003/instance" ' +
        `xmlns:xbrldi="http://xbrl.org/2006/xbrldi"><context id="C"><entity><identifier>1</identifier><segment>${members}</segment></entity>` +
        `<period><instant>2024-01-01</instant></period></context>${'<f contextRef="C">1</f>'.repeat(60000)}</xbrl>`);
      for (const args of [[file], [file, FORM4_EXAMPLE]]) {
        const r = edgarXml(args);
        assert.equal(r.code, 1, r.stderr);
        assert.equal(r.stderr, `${file}: ResultTooLarge: the result's JSON text is longer than a JavaScript string can hold (${constants.MAX_STRING_LENGTH} characters)\n`);
        if (args.length > 1) assert.match(r.stdout, /"file":".*form4\.xml","kind":"ownership","result"/);
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },
};

// A device that never ends is read only up to the most bytes a document may
// have.
CASES['cli-endless-device'] = {
  what: 'command line: /dev/zero named, alone and with a file',
  all: () => {
    for (const args of [['/dev/zero'], ['/dev/zero', FORM4_EXAMPLE]]) {
      const r = edgarXml(args);
      assert.equal(r.code, 1, r.stderr);
      assert.match(r.stderr, /^\/dev\/zero: FileTooLarge: more than \d+ bytes: the text is longer than a JavaScript string can hold/);
      if (args.length > 1) assert.match(r.stdout, /"file":".*form4\.xml","kind":"ownership","result"/);
    }
  },
};

// Shapes that cost a careless parser more than their size: nesting depth
// (recursion) and attributes on one element (the duplicate check).
CASES['deep-nesting'] = {
  what: '1,000,000 nested elements',
  fn: 'parseOwnershipForm',
  size: 1000000,
  scaled: true,
  build: (n) => `${'<a>'.repeat(n)}${'</a>'.repeat(n)}`,
  error: true,
  check: (err) => assert.equal(err.message, 'documentType not found'),
};
CASES.attributes = {
  what: '1,000,000 attributes on one element',
  fn: 'parseXbrl',
  size: 1000000,
  scaled: true,
  build: (n) => `<a ${Array.from({ length: n }, (_, i) => `a${i}="${i}"`).join(' ')}/>`,
  check: (r) => assert.deepEqual(r, { facts: [] }),
};

// 300 MB that is not well formed, for each function: the XML reader's
// message, as for the small document.
for (const fn of documents.FUNCTIONS) {
  CASES[`malformed-300mb-${fn}`] = {
    what: `300 MB unclosed root element, ${fn}`,
    fn,
    size: 300 * MB,
    build: (n) => `<a>${'x'.repeat(n - 3)}`,
    error: true,
    check: (err) => {
      const prefix = fn === 'parseForm13FTable' ? 'Failed to parse Form 13F table: ' : '';
      assert.equal(err.code, 'GenericFailure');
      assert.equal(err.message, `${prefix}the root node was opened but never closed`);
    },
  };
}

CASES['string-v8-max'] = {
  what: `the longest string V8 allows (${constants.MAX_STRING_LENGTH} characters), unclosed root, parseXbrl`,
  fn: 'parseXbrl',
  size: constants.MAX_STRING_LENGTH,
  build: (n) => `<a>${'x'.repeat(n - 3)}`,
  error: true,
  check: (err) => {
    assert.equal(err.code, 'GenericFailure');
    assert.equal(err.message, 'the root node was opened but never closed');
  },
};

// Messages longer than the longest JavaScript string (its limit counts UTF-8
// bytes) are still thrown, shortened to their start and a note of how many
// bytes were cut, never inside a UTF-8 sequence.
const MESSAGE_LIMIT = 0x1fffffe8;
function checkShortened(err, code, start, fullBytes) {
  assert.equal(err.code, code);
  const m = /\u2026 \[(\d+) bytes cut\]$/.exec(err.message);
  assert.ok(m, `no note of the cut at the end of ${JSON.stringify(err.message.slice(-60))}`);
  assert.ok(err.message.startsWith(start), JSON.stringify(err.message.slice(0, 60)));
  const kept = Buffer.byteLength(err.message) - Buffer.byteLength(m[0]);
  assert.ok(Buffer.byteLength(err.message) <= MESSAGE_LIMIT);
  assert.ok(!err.message.includes('\ufffd'), 'a character was split');
  assert.equal(kept + Number(m[1]), fullBytes);
}
// The message for one short name, grown to the full name's UTF-8 length.
function fullMessageBytes(fn, short, name) {
  try {
    require('..')[fn](short);
  } catch (err) {
    return Buffer.byteLength(err.message) - 1 + Buffer.byteLength(name);
  }
  throw new Error('expected an error');
}
CASES['message-entity-utf8'] = {
  what: 'unknown entity reference of 179,000,000 three-byte characters, parseXbrl',
  fn: 'parseXbrl',
  size: 179e6,
  build: (n) => `<a>&${'\u4e2d'.repeat(n)};</a>`,
  error: true,
  check: (err, n) =>
    checkShortened(err, 'GenericFailure', "unknown entity reference '\u4e2d\u4e2d", fullMessageBytes('parseXbrl', '<a>&x;</a>', '\u4e2d'.repeat(n))),
};
CASES['message-ascii-max'] = {
  what: `unknown entity reference in the longest string V8 allows (${constants.MAX_STRING_LENGTH} characters), parseForm13FTable`,
  fn: 'parseForm13FTable',
  size: constants.MAX_STRING_LENGTH,
  build: (n) => `<a>&${'x'.repeat(n - 9)};</a>`,
  error: true,
  check: (err, n) =>
    checkShortened(err, 'GenericFailure', "Failed to parse Form 13F table: unknown entity reference 'xxx",
      fullMessageBytes('parseForm13FTable', '<a>&x;</a>', 'x'.repeat(n - 9))),
};
CASES['message-description-utf8'] = {
  what: 'argument whose toJSON gives 179,000,000 three-byte characters, parseOwnershipForm',
  size: 179e6,
  all: (n) => {
    const text = '\u4e2d'.repeat(n);
    // The description quotes the JSON text: "Object " and the string in quotes.
    const full = Buffer.byteLength('Failed to convert JavaScript value `Object ""` into a string') + 3 * n;
    assert.throws(() => require('..').parseOwnershipForm({ toJSON: () => text }), (err) => {
      checkShortened(err, 'StringExpected', 'Failed to convert JavaScript value `Object "\u4e2d', full);
      return true;
    });
  },
};

// Out-of-range numerals whose mantissa alone is longer than 10^8 digits:
// underflow and overflow are told apart by the whole exponent.
CASES['numeral-long'] = {
  what: 'fact values 1 followed by 110,000,000 zeros e-1000000000, and 0. 200,000,000 zeros 1e1000000000',
  fn: 'parseXbrl',
  size: 1,
  build: () => '<xbrl xmlns="http://www.xbrl.org/2003/instance"><context id="C"><entity><identifier>1</identifier></entity>' +
    '<period><instant>2024-01-01</instant></period></context>' +
    `<a contextRef="C">1${'0'.repeat(11e7)}e-1000000000</a><b contextRef="C">0.${'0'.repeat(2e8)}1e1000000000</b>` +
    `<c contextRef="C">-1${'0'.repeat(11e7)}e-1000000000</c></xbrl>`,
  check: (r) => assert.deepEqual(r.facts.map((f) => f.value), [0, Infinity, -0]),
};

// A 2.5 MB instance whose result would take about 2 GB of heap: a process
// with a 1.5 GB heap refuses it instead of running out of memory.
CASES['xbrl-heap-limit'] = {
  what: 'XBRL instance of 108,000 facts on one context of 100 members, heap of 1536 MB',
  fn: 'parseXbrl',
  size: 108000,
  heapMb: 1536,
  build: (n) => {
    const members = Array.from({ length: 100 }, (_, i) => `<xbrldi:explicitMember dimension="d:D${i}">m:${'M'.repeat(90)}${i}</xbrldi:explicitMember>`).join('');
    return '<xbrl xmlns="http://www.xbrl.org/2003/instance" xmlns:xbrldi="http://xbrl.org/2006/xbrldi"><context id="C"><entity><identifier>1</identifier>' +
      `<segment>${members}</segment></entity><period><instant>2024-01-01</instant></period></context>${'<f contextRef="C">1</f>'.repeat(n)}</xbrl>`;
  },
  error: true,
  check: (err) => {
    assert.equal(err.code, 'GenericFailure');
    assert.equal(err.message, 'the facts of this instance, each with its own copy of its context, are too large for one result');
  },
};

// Lone surrogates arrive as U+FFFD, as the host's UTF-8 conversion makes
// them, and must come back unchanged in the result.
const LONE_OUT = documents.LONE.replace(/[\uD800-\uDFFF]/g, '\uFFFD');
CASES['lone-surrogates'] = {
  what: 'lone surrogates in a text of each reader',
  size: 1,
  all: () => {
    const edgar = require('..');
    assert.equal(edgar.parseForm13FTable(documents.infoTable(1, { issuer: () => documents.LONE })).entries[0].nameOfIssuer, LONE_OUT);
    assert.equal(edgar.parseForm13F(documents.form13fPrimary({ signer: documents.LONE })).formData.signatureBlock.name, LONE_OUT);
    assert.equal(edgar.parseOwnershipForm(documents.ownershipForm({ remarks: documents.LONE })).remarks, LONE_OUT);
    assert.equal(edgar.parseXbrl(documents.xbrlInstance({ entity: documents.LONE })).facts[0].context.entity, LONE_OUT);
  },
};

// In the child: build, call, check, report the times.
function runCase(name) {
  const c = CASES[name];
  const edgar = { ...require('..'), ...require('../xbrl') };
  const timed = (n) => {
    const xml = c.build(n);
    const t0 = process.hrtime.bigint();
    let result;
    let error;
    try {
      result = edgar[c.fn](xml);
    } catch (err) {
      error = err;
    }
    const ms = Number(process.hrtime.bigint() - t0) / 1e6;
    if (c.error) {
      assert.ok(error, 'expected an error');
      c.check(error, n);
    } else {
      if (error) throw error;
      c.check(result, n);
    }
    return { ms, chars: xml.length };
  };
  if (c.all) {
    const t0 = process.hrtime.bigint();
    c.all(c.size);
    return { ms: Number(process.hrtime.bigint() - t0) / 1e6 };
  }
  const tenth = c.scaled ? timed(c.size / 10) : undefined;
  const full = timed(c.size);
  return { ms: full.ms, chars: full.chars, tenthMs: tenth?.ms };
}

// In the parent: one child per case, then the verdicts.
function main(names) {
  let failed = 0;
  const t0 = Date.now();
  for (const name of names) {
    const r = spawnSync(process.execPath, [`--max-old-space-size=${CASES[name].heapMb ?? 8192}`, __filename, '--case', name], {
      encoding: 'utf8',
      maxBuffer: 1 << 20,
      timeout: 300000,
    });
    let verdict;
    let line = '';
    if (r.status !== 0) {
      verdict = r.signal ? `CRASH (${r.signal})` : `FAIL (exit ${r.status})`;
      line = (r.stderr || r.error?.message || '').trim().split('\n').slice(0, 12).join('\n      ');
    } else {
      const out = JSON.parse(r.stdout.trim().split('\n').pop());
      const ratio = out.tenthMs ? out.ms / out.tenthMs : undefined;
      verdict = ratio !== undefined && ratio > MAX_RATIO ? `FAIL (${ratio.toFixed(1)} times the tenth)` : 'ok';
      line =
        `${(out.ms / 1000).toFixed(2)} s` +
        (out.tenthMs ? `, tenth size ${(out.tenthMs / 1000).toFixed(3)} s (x${ratio.toFixed(1)})` : '') +
        (out.chars ? `, ${(out.chars / MB).toFixed(0)} M characters` : '') +
        `, peak RSS ${(out.maxRssMb / 1024).toFixed(2)} GB`;
    }
    if (verdict !== 'ok') failed++;
    console.log(`${verdict.padEnd(4)} ${name}: ${CASES[name].what}\n      ${line}`);
  }
  console.log(`hostile sizes: ${names.length - failed} of ${names.length} cases passed in ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  return failed === 0;
}

// process.exitCode rather than process.exit(), so that a run under
// LeakSanitizer ends the way a normal process does.
if (process.argv[2] === '--case') {
  const out = runCase(process.argv[3]);
  out.maxRssMb = process.resourceUsage().maxRSS / 1024;
  process.stdout.write(`${JSON.stringify(out)}\n`);
} else {
  const names = process.argv.slice(2).length ? process.argv.slice(2) : Object.keys(CASES);
  const unknown = names.filter((n) => !CASES[n]);
  if (unknown.length) {
    console.error(`unknown case ${unknown.join(', ')}; cases: ${Object.keys(CASES).join(', ')}`);
    process.exitCode = 2;
  } else {
    process.exitCode = main(names) ? 0 : 1;
  }
}
