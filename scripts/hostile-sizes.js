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

const documents = require('./documents.js');

const MB = 1000 * 1000;
const MAX_RATIO = 40;

// Each case: the function, a builder for size n, the full size, and a check
// of the result or the error. scaled cases are also timed at n / 10.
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

// Lone surrogates arrive as U+FFFD (the host's UTF-8 conversion) and must
// come back unchanged in the result.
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
    c.all();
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
    const r = spawnSync(process.execPath, ['--max-old-space-size=8192', __filename, '--case', name], {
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
