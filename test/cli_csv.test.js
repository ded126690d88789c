'use strict';
// RFC 4180 fields of the command line's CSV output.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { csvField, csvHeader, csvRows } = require('../bin/lib/csv');

test('fields are quoted only when they must be, with quotes doubled', () => {
  const cases = [
    ['plain', 'plain'],
    ['', ''],
    [undefined, ''],
    [0, '0'],
    [-0.17, '-0.17'],
    [false, 'false'],
    ['a,b', '"a,b"'],
    ['say "hi"', '"say ""hi"""'],
    ['"', '""""'],
    ['line\nbreak', '"line\nbreak"'],
    ['cr\rhere', '"cr\rhere"'],
    [' padded ', '" padded "'],
    ['\tlead', '"\tlead"'],
    ['in side', 'in side'],
  ];
  for (const [value, field] of cases) assert.equal(csvField(value), field, JSON.stringify(value));
});

test('rows end with CRLF, optional values are empty fields', () => {
  const result = {
    facts: [
      { context: { entity: '1', segments: [], period: { instant: '2025-03-29' } }, concept: 'Assets', value: 5 },
      {
        context: { entity: '1', segments: [{ dimension: 'A', member: 'B' }, { dimension: 'C', member: 'D' }], period: { startDate: 's', endDate: 'e' } },
        concept: 'Revenues', value: 'x,y', decimals: '-6', unit: 'iso4217:USD',
      },
    ],
  };
  assert.equal(csvHeader('xbrl'), 'file,concept,value,decimals,unit,entity,segments,instant,startDate,endDate,accessionNumber\r\n');
  assert.equal(csvRows('xbrl', 'f.xml', result),
    'f.xml,Assets,5,,,1,,2025-03-29,,,\r\n' +
    'f.xml,Revenues,"x,y",-6,iso4217:USD,1,A=B;C=D,,s,e,\r\n');
  assert.equal(csvRows('xbrl', 'f.txt', { facts: result.facts.slice(0, 1) }, '0000000001-25-000001'),
    'f.txt,Assets,5,,,1,,2025-03-29,,,0000000001-25-000001\r\n');
  assert.equal(csvRows('13f-table', 'f.xml', { entries: [] }), '');
});
