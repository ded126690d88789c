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
  const entity = { scheme: 'http://www.sec.gov/CIK', identifier: '1' };
  const member = (dimension, m) => ({ kind: 'explicit', container: 'segment', dimension, member: m });
  const result = {
    contexts: {
      i: { id: 'i', entity, period: { instant: '2025-03-29' }, dimensions: [] },
      d: { id: 'd', entity, period: { startDate: 's', endDate: 'e' }, dimensions: [member('x:A', 'x:B'), member('x:C', 'x:D')] },
    },
    units: { usd: { id: 'usd', measures: ['iso4217:USD'] } },
    facts: [
      { concept: 'Assets', contextRef: 'i', value: 5, text: '5' },
      { concept: 'Revenues', contextRef: 'd', unitRef: 'usd', decimals: '-6', value: 'x,y', text: 'x,y' },
    ],
  };
  assert.equal(csvHeader('xbrl'), 'file,concept,value,decimals,unit,entity,segments,instant,startDate,endDate,accessionNumber,' +
    'contextRef,typedMembers,scenarioMembers,text\r\n');
  assert.equal(csvRows('xbrl', 'f.xml', result),
    'f.xml,Assets,5,,,1,,2025-03-29,,,,i,,,5\r\n' +
    'f.xml,Revenues,"x,y",-6,iso4217:USD,1,A=B;C=D,,s,e,,d,,,\r\n');
  assert.equal(csvRows('xbrl', 'f.txt', { ...result, facts: result.facts.slice(0, 1) }, '0000000001-25-000001'),
    'f.txt,Assets,5,,,1,,2025-03-29,,,0000000001-25-000001,i,,,5\r\n');
  assert.equal(csvRows('13f-table', 'f.xml', { entries: [] }), '');
});
