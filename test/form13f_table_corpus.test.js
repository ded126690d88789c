'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { parseForm13FTable } = require('..');

const dir = path.resolve(__dirname, '../../shared/corpus/form13f-table');
const files = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith('.xml')) : [];

test('real information tables parse and yield their holdings', { skip: files.length === 0 && 'corpus not present' }, () => {
  for (const f of files) {
    const xml = fs.readFileSync(path.join(dir, f), 'utf8');
    const { entries } = parseForm13FTable(xml);
    const tags = (xml.match(/<(?:[\w.-]+:)?infoTable[\s>]/g) || []).length;
    // Every holding of these filings is complete, so none is skipped.
    assert.equal(entries.length, tags, f);
    for (const e of entries) {
      assert.equal(typeof e.cusip, 'string');
      assert.ok(Number.isFinite(e.value), f);
    }
  }
});
