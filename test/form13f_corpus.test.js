'use strict';
// Real Form 13F primary documents: each parses and gives the manager's name
// and the quarter of the report, checked against the raw text.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { parseForm13F } = require('..');

const dir = path.resolve(__dirname, '../../shared/corpus/form13f');
const files = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith('.xml')).sort() : [];

// Filings that really lack a required element, with the message they get.
const LACKING = {
  // Its cover page writes the older element name provideInfoForInstruction.
  '13f-hr-0002104502-0001214659-26-011668.xml': 'provideInfoForInstruction5 not found',
};

const decode = (s) =>
  s
    .replace(/&#x([0-9a-f]+);/gi, (_, h) => String.fromCodePoint(parseInt(h, 16)))
    .replace(/&#(\d+);/g, (_, d) => String.fromCodePoint(Number(d)))
    .replace(/&(lt|gt|quot|apos|amp);/g, (_, e) => ({ lt: '<', gt: '>', quot: '"', apos: "'", amp: '&' })[e]);

// The text of the first element with that local name inside the first
// element named within (or the whole document).
function textOf(xml, name, within) {
  let scope = xml;
  if (within) {
    const m = new RegExp(`<(?:[\\w.-]+:)?${within}[\\s>][\\s\\S]*?</(?:[\\w.-]+:)?${within}>`).exec(xml);
    scope = m ? m[0] : '';
  }
  const m = new RegExp(`<(?:[\\w.-]+:)?${name}>([^<]*)</(?:[\\w.-]+:)?${name}>`).exec(scope);
  return m ? decode(m[1]) : undefined;
}

const count = (xml, name) => (xml.match(new RegExp(`<(?:[\\w.-]+:)?${name}[\\s>]`, 'g')) || []).length;

test('real primary documents give the manager and the quarter', { skip: files.length === 0 && 'corpus not present' }, () => {
  for (const f of files) {
    const xml = fs.readFileSync(path.join(dir, f), 'utf8');
    if (LACKING[f]) {
      assert.throws(() => parseForm13F(xml), { code: 'GenericFailure', message: LACKING[f] }, f);
      continue;
    }
    const { headerData, formData } = parseForm13F(xml);
    const cover = formData.coverPage;
    assert.equal(cover.filingManager.name, textOf(xml, 'name', 'filingManager'), f);
    assert.ok(cover.filingManager.name.trim().length > 0, f);
    assert.equal(cover.reportCalendarOrQuarter, textOf(xml, 'reportCalendarOrQuarter'), f);
    assert.match(cover.reportCalendarOrQuarter, /^\d\d-\d\d-\d{4}$/, f);
    assert.equal(headerData.filerInfo.periodOfReport, textOf(xml, 'periodOfReport'), f);
    assert.equal(headerData.filerInfo.filer.credentials.cik, textOf(xml, 'cik', 'credentials'), f);
    assert.equal(headerData.submissionType, textOf(xml, 'submissionType'), f);
    assert.equal(typeof cover.provideInfoForInstruction5, 'boolean', f);
    assert.equal(formData.signatureBlock.signatureDate, textOf(xml, 'signatureDate'), f);
    if (count(xml, 'summaryPage') === 0) {
      assert.equal(Object.hasOwn(formData, 'summaryPage'), false, f);
    } else {
      const s = formData.summaryPage;
      assert.equal(s.tableValueTotal, Number(textOf(xml, 'tableValueTotal')), f);
      assert.equal(s.tableEntryTotal, Number(textOf(xml, 'tableEntryTotal')), f);
      assert.equal(s.otherManagers.length, count(xml, 'otherManager2'), f);
    }
    assert.ok(Array.isArray(formData.documents), f);
  }
  // The filings named above are still in the corpus and still lack the element.
  for (const f of Object.keys(LACKING)) assert.ok(files.includes(f), `${f} missing from the corpus`);
});
