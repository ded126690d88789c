'use strict';
// Real Forms 3, 4 and 5: each parses, and nothing is lost or invented — the
// numbers of owners, entries and footnotes match an independent count of
// their elements in the text.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { parseOwnershipForm } = require('..');

const dir = path.resolve(__dirname, '../../shared/corpus/ownership');
const files = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith('.xml')).sort() : [];

// Counts start tags of an element by local name, outside comments and CDATA.
function countElements(xml, name) {
  const body = xml.replace(/<!--[\s\S]*?-->|<!\[CDATA\[[\s\S]*?\]\]>/g, '');
  return (body.match(new RegExp(`<(?:[\\w.-]+:)?${name}[\\s/>]`, 'g')) || []).length;
}

test('real ownership documents parse with every owner, entry and footnote', { skip: files.length === 0 && 'corpus not present' }, () => {
  for (const f of files) {
    const xml = fs.readFileSync(path.join(dir, f), 'utf8');
    let r;
    assert.doesNotThrow(() => { r = parseOwnershipForm(xml); }, f);
    const counts = {
      reportingOwner: r.reportingOwners.length,
      nonDerivativeTransaction: r.nonDerivativeTable?.transactions.length ?? 0,
      nonDerivativeHolding: r.nonDerivativeTable?.holdings.length ?? 0,
      derivativeTransaction: r.derivativeTable?.transactions.length ?? 0,
      derivativeHolding: r.derivativeTable?.holdings.length ?? 0,
      footnote: r.footnotes.length,
      ownerSignature: r.ownerSignatures.length,
    };
    const expected = Object.fromEntries(Object.keys(counts).map((name) => [name, countElements(xml, name)]));
    assert.deepEqual(counts, expected, f);
    assert.equal(typeof r.issuer.cik, 'string', f);
    assert.equal(typeof r.documentType, 'string', f);
  }
});
