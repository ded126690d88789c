'use strict';
// The XML 1.0 and Namespaces 1.0 cases of the W3C XML conformance suite.
// Verdicts: a document with a document type declaration is refused with
// "XML with DTD detected" (or, when not well-formed, with a fault found
// earlier in the text, since the reader stops at the first fault); otherwise
// well-formed cases (valid and invalid) are accepted and not-well-formed
// ones rejected. Cases whose bytes are not valid in their encoding cannot be
// passed as a JavaScript string, so they go to the reader as raw bytes
// through the dump program.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCases } = require('../fuzz/lib/w3c_cases');
const { buildDumpTool, dumpAll } = require('../fuzz/lib/dump_tool');
const { parseForm13FTable } = require('..');

const PREFIX = 'Failed to parse Form 13F table: ';
const DTD = 'XML with DTD detected';

// The reader's message, or null when the document was accepted.
function readerMessage(text) {
  try {
    parseForm13FTable(text);
    return null;
  } catch (e) {
    return e.message.startsWith(PREFIX) ? e.message.slice(PREFIX.length) : null;
  }
}

function before(message, [line, column]) {
  const m = / at (\d+):(\d+)/.exec(message);
  if (!m) return false;
  const l = Number(m[1]);
  return l < line || (l === line && Number(m[2]) < column);
}

function agrees(c, message) {
  if (c.hasDTD) return message === DTD || (c.type === 'not-wf' && message !== null && before(message, c.doctypeAt));
  return c.type === 'not-wf' ? message !== null : message === null;
}

test('W3C XML conformance suite, XML 1.0 and Namespaces 1.0', async (t) => {
  const cases = await loadCases();
  const applicable = cases.filter((c) => c.scope === null);
  const raw = applicable.filter((c) => c.text === null);
  buildDumpTool();
  const rawOut = dumpAll(raw.map((c) => c.bytes));
  const messages = new Map(raw.map((c, i) => [c, rawOut[i].startsWith('ERROR ') ? rawOut[i].slice(6).trim() : null]));
  for (const c of applicable) if (c.text !== null) messages.set(c, readerMessage(c.text));

  const disagreed = applicable.filter((c) => !agrees(c, messages.get(c)));
  const scopes = new Map();
  for (const c of cases) if (c.scope) scopes.set(c.scope, (scopes.get(c.scope) || 0) + 1);
  // Cases for rules of earlier editions are out of scope; how they fare is
  // reported all the same.
  const older = cases.filter((c) => c.scope && c.scope.startsWith('rule of an earlier edition') && c.text !== null);
  const olderAgreed = older.filter((c) => agrees(c, readerMessage(c.text))).length;
  const lines = [
    `W3C suite: ${cases.length} cases, ${applicable.length} applicable, ${applicable.length - disagreed.length} agreed, ${disagreed.length} disagreed (${raw.length} given as raw bytes)`,
    ...[...scopes].map(([why, n]) => `  out of scope: ${n} (${why})`),
    `  earlier-edition cases run anyway: ${olderAgreed} of ${older.length} get their expected verdict`,
  ];
  for (const l of lines) t.diagnostic(l);
  console.log(lines.join('\n'));
  assert.deepEqual(
    disagreed.map((c) => `${c.id} (${c.type}${c.hasDTD ? ', DTD' : ''}, ${c.file}): ${messages.get(c) ?? 'accepted'}`),
    [],
  );
});
