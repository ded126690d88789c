'use strict';
// Hostile documents: the reader's time and memory stay proportional to the
// input (no recursion, no quadratic loops).
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseForm13FTable, parseXbrl } = require('..');

const N = 1_000_000;

function outcome(xml) {
  let message = null;
  try {
    parseForm13FTable(xml);
  } catch (e) {
    message = e.message.replace('Failed to parse Form 13F table: ', '');
  }
  return message;
}

// Messages may hold huge names: compare them without printing them.
const short = (m) => (m !== null && m.length > 200 ? `${m.slice(0, 100)}...${m.slice(-60)} (${m.length} chars)` : m);

function check(xml, message) {
  const got = outcome(xml);
  if (got !== message) assert.fail(`got ${short(got)}, expected ${short(message)}`);
}

// Each case is large enough that a quadratic step would run for hours; a
// linear one takes well under a second (seconds under emulation). The
// timeout only stops a run that went wrong: these are not benchmarks.
const LINEAR = { timeout: 120000 };

test('nesting 1,000,000 deep', LINEAR, () => {
  check('<a>'.repeat(N) + '</a>'.repeat(N), null);
  check('<a>'.repeat(N), 'the root node was opened but never closed');
  check(`${'<a>'.repeat(N)}</b>`, "expected 'a' tag, not 'b' at 1:3000003");
});

test('one text node of 100 MB, as a view and rewritten', LINEAR, () => {
  const big = 'x'.repeat(100 * 1024 * 1024);
  check(`<a>${big}</a>`, null);
  check(`<a>${big}&amp;</a>`, null);
  check(`<a>${big}`, 'the root node was opened but never closed');
});

test('1,000,000 attributes on one element: the duplicate check is not quadratic', LINEAR, () => {
  const attrs = Array.from({ length: N }, (_, i) => `a${i}="${i}"`).join(' ');
  check(`<a ${attrs}/>`, null);
  const at = `<a ${attrs} `.length + 1;
  check(`<a ${attrs} a0="x"/>`, `attribute 'a0' at 1:${at} is already defined`);
  const prefixed = Array.from({ length: N }, (_, i) => `p:a${i}="${i}"`).join(' ');
  check(`<a xmlns:p="u" ${prefixed}/>`, null);
});

test('more than 2^16 unique namespaces', LINEAR, () => {
  const decls = (n) => Array.from({ length: n }, (_, i) => `xmlns:p${i}="urn:n${i}"`).join(' ');
  check(`<a ${decls(65536)}/>`, null);
  check(`<a ${decls(65537)}/>`, 'more than 2^16 unique namespaces were parsed');
  // Unique across the document, not per element.
  const spread = Array.from({ length: 70000 }, (_, i) => `<b xmlns="urn:s${i}"/>`).join('');
  check(`<a>${spread}</a>`, 'more than 2^16 unique namespaces were parsed');
  // The same namespace declared again and again is one namespace.
  check(`<a>${'<b xmlns:p="urn:same"><p:c/></b>'.repeat(N / 4)}</a>`, null);
});

test('deep nesting under many in-scope declarations', LINEAR, () => {
  const open = Array.from({ length: 200000 }, (_, i) => `<p${i}:e xmlns:p${i}="urn:${i % 1000}">`).join('');
  const close = Array.from({ length: 200000 }, (_, i) => `</p${199999 - i}:e>`).join('');
  check(open + close, null);
  check(`<p:r xmlns:p="urn:r">${'<p:e>'.repeat(N)}${'</p:e>'.repeat(N)}</p:r>`, null);
});

test('very long names', LINEAR, () => {
  const name = 'n'.repeat(10_000_000);
  check(`<${name}/>`, null);
  check(`<a ${name}="1"/>`, null);
  check(`<${name}:a xmlns:${name}="u"/>`, null);
  check(`<a><${name}></a>`, `expected '${name}' tag, not 'a' at 1:${name.length + 8}`);
});

test('1,000,000 siblings and 1,000,000 references', LINEAR, () => {
  check(`<a>${'<b/>'.repeat(N)}</a>`, null);
  check(`<a>${'&amp;&#x41;<![CDATA[x]]>'.repeat(N)}</a>`, null);
  assert.throws(() => parseXbrl(`<a>${'&amp;'.repeat(N)}&bad;</a>`), { message: `unknown entity reference 'bad' at 1:${3 + 5 * N + 1}` });
});
