'use strict';
// A whole-tree document's tree and text are freed once its result is on the
// tape, before the objects are built. A text too large for the buffer kept
// between calls (over about 350,000 characters) goes back to the system
// there, so that anything still reading it would fault or read garbage.
// Padding a document after its root element takes it there without changing
// what it says: every outcome must be the one of the same document read small.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { parseOwnershipForm, parseForm13F } = require('..');
const { ownershipXml } = require('./helpers/ownership_document');
const { render } = require('./helpers/form13f_document');

const PAD = 400000;
const padded = (xml) => `${xml}\n${' '.repeat(PAD)}<!-- ${'x'.repeat(64)} -->\n`;

function outcome(fn, xml) {
  try {
    return JSON.stringify(fn(xml));
  } catch (err) {
    return `${err.code}: ${err.message}`;
  }
}

function agrees(fn, xml) {
  assert.ok(padded(xml).length > 350000);
  assert.equal(outcome(fn, padded(xml)), outcome(fn, xml));
}

const NS = 'http://www.sec.gov/edgar/thirteenffiler';

test('crafted documents read the same padded', async (t) => {
  const cases = [
    ['ownership: prefixes, attributes, references, CDATA and non-ASCII', parseOwnershipForm, ownershipXml({
      extra:
        '<remarks>caf\u00e9 &amp; <![CDATA[<b>bold</b>]]> \u{1F600} &#x2019;</remarks>' +
        '<footnotes><footnote id="F1">one &lt; two</footnote><footnote id="F&#50;">\u00e9\u00e9</footnote></footnotes>' +
        '<?note kept?><!-- c --><ownerSignature><signatureName>A \u00c9</signatureName><signatureDate>2024-03-02</signatureDate></ownerSignature>',
    })],
    ['ownership in a default and a prefixed namespace', parseOwnershipForm,
      ownershipXml({ extra: '<remarks xmlns="urn:x">r</remarks><p:x xmlns:p="urn:p" p:a="1"/>' }).replace('<ownershipDocument>', '<ownershipDocument xmlns:q="urn:q" q:b="v">')],
    ['ownership missing its issuer', parseOwnershipForm, ownershipXml({ issuer: null })],
    ['13F primary document', parseForm13F, render()],
    ['13F primary document, every element prefixed', parseForm13F, render(null, { prefix: 'f', attributes: `xmlns:f="${NS}" xmlns:com="urn:c"` })],
    ['13F primary document without form data', parseForm13F, `<edgarSubmission xmlns="${NS}"><headerData/></edgarSubmission>`],
  ];
  for (const [label, fn, xml] of cases) await t.test(label, () => agrees(fn, xml));
});

const corpus = path.resolve(__dirname, '../../shared/corpus');
const files = (kind) => {
  try {
    return fs.readdirSync(path.join(corpus, kind)).filter((f) => f.endsWith('.xml')).map((f) => path.join(corpus, kind, f));
  } catch {
    return [];
  }
};

test('real filings read the same padded', { skip: files('ownership').length === 0 && 'corpus not present' }, async (t) => {
  for (const [kind, fn] of [['ownership', parseOwnershipForm], ['form13f', parseForm13F]]) {
    for (const file of files(kind)) {
      await t.test(`${kind}/${path.basename(file)}`, () => agrees(fn, fs.readFileSync(file, 'utf8')));
    }
  }
});
