'use strict';
// The conversion layer builds each result object through a constructor
// compiled per list of property names and environment.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Worker } = require('node:worker_threads');
const path = require('node:path');
const { parseForm13FTable } = require('..');

const holding = (extra) => `<infoTable><nameOfIssuer>ACME</nameOfIssuer><titleOfClass>COM</titleOfClass><cusip>000123456</cusip>${extra.figi || ''}
  <value>5</value><shrsOrPrnAmt><sshPrnamt>1</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>${extra.putCall || ''}
  <investmentDiscretion>SOLE</investmentDiscretion><votingAuthority><Sole>1</Sole><Shared>0</Shared><None>0</None></votingAuthority></infoTable>`;
const doc = `<t>${holding({})}${holding({ figi: '<figi>F</figi>' })}${holding({ putCall: '<putCall>Put</putCall>' })}${holding({})}</t>`;

test('objects of different shapes in one result keep their own keys in order', () => {
  const { entries } = parseForm13FTable(doc);
  assert.deepEqual(entries.map((e) => Object.keys(e).join()), [
    'nameOfIssuer,titleOfClass,cusip,value,sharesOrPrintAmount,investmentDiscretion,otherManager,votingAuthority',
    'nameOfIssuer,titleOfClass,cusip,figi,value,sharesOrPrintAmount,investmentDiscretion,otherManager,votingAuthority',
    'nameOfIssuer,titleOfClass,cusip,value,sharesOrPrintAmount,putCall,investmentDiscretion,otherManager,votingAuthority',
    'nameOfIssuer,titleOfClass,cusip,value,sharesOrPrintAmount,investmentDiscretion,otherManager,votingAuthority',
  ]);
  assert.notEqual(entries[0], entries[3]);
  assert.notEqual(entries[0].votingAuthority, entries[3].votingAuthority);
  assert.deepEqual(parseForm13FTable(doc), { entries });
});

test('properties are own data properties: setters on Object.prototype are not called', () => {
  let called = false;
  Object.defineProperty(Object.prototype, 'cusip', { set() { called = true; }, get() { return 'inherited'; }, configurable: true });
  try {
    const { entries } = parseForm13FTable(doc);
    assert.equal(called, false);
    assert.equal(Object.getOwnPropertyDescriptor(entries[0], 'cusip').value, '000123456');
  } finally {
    delete Object.prototype.cusip;
  }
});

test('a worker thread, with an environment of its own, builds the same result', async () => {
  const expected = parseForm13FTable(doc);
  const worker = new Worker(`const { parentPort, workerData } = require('node:worker_threads');
    const m = require(workerData.module);
    parentPort.postMessage([m.parseForm13FTable(workerData.doc), m.parseForm13FTable(workerData.doc)]);`,
  { eval: true, workerData: { module: path.resolve(__dirname, '..'), doc } });
  const [a, b] = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  assert.deepEqual(a, expected);
  assert.deepEqual(b, expected);
  await worker.terminate();
});

test('long lists of entries of changing shapes keep every entry, in order, with its own keys', () => {
  // Entries are stored in runs of like entries; shapes change at uneven
  // places, lists cross run sizes, and some entries have no optional field.
  const kinds = [{}, { figi: '<figi>F</figi>' }, { putCall: '<putCall>Put</putCall>' }, { figi: '<figi>G</figi>', putCall: '<putCall>Call</putCall>' }];
  const pick = (i) => kinds[(i * i + (i >> 3)) % 4];
  const managers = (i) => Array.from({ length: i % 41 }, (_, k) => `<otherManager>${k + 1}</otherManager>`).join('');
  const withManagers = (i) => holding(pick(i)).replace('</investmentDiscretion>', `</investmentDiscretion>${managers(i)}`);
  for (const count of [1, 2, 31, 32, 33, 64, 65, 200]) {
    const { entries } = parseForm13FTable(`<t>${Array.from({ length: count }, (_, i) => withManagers(i)).join('')}</t>`);
    assert.equal(entries.length, count);
    entries.forEach((e, i) => {
      const k = pick(i);
      assert.equal(e.figi, k.figi ? k.figi.slice(6, 7) : undefined, `entry ${i} of ${count}`);
      assert.equal(e.putCall, k.putCall ? k.putCall.replace(/<\/?putCall>/g, '') : undefined, `entry ${i} of ${count}`);
      assert.deepEqual(e.otherManager, Array.from({ length: i % 41 }, (_, m) => m + 1), `entry ${i} of ${count}`);
      assert.deepEqual(Object.keys(e.votingAuthority), ['sole', 'shared', 'none']);
    });
    assert.equal(new Set(entries).size, count);
  }
});

test('a call made from inside another one (from an index setter) gets its own working storage', () => {
  // Elements are stored by assignment, so a setter on Array.prototype runs
  // while the outer call is still converting; the inner call must not share
  // the outer call's text buffer, string table or lists.
  const expected = parseForm13FTable(doc);
  const inner = [];
  let depth = 0;
  Object.defineProperty(Array.prototype, '1', {
    set(v) {
      if (depth === 0 && inner.length < 3) {
        depth++;
        try {
          inner.push(parseForm13FTable(doc));
        } finally {
          depth--;
        }
      }
      Object.defineProperty(this, '1', { value: v, writable: true, enumerable: true, configurable: true });
    },
    configurable: true,
  });
  let outer;
  try {
    outer = parseForm13FTable(doc);
  } finally {
    delete Array.prototype[1];
  }
  assert.ok(inner.length > 0);
  for (const r of inner) assert.deepEqual(r, expected);
  assert.deepEqual(outer, expected);
  assert.deepEqual(parseForm13FTable(doc), expected);
});
