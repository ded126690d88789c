'use strict';
// The conversion layer builds each result through a decoder compiled per
// result kind and environment.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Worker } = require('node:worker_threads');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const edgar = require('..');
const { parseForm13FTable } = edgar;

const holding = (extra) => `<infoTable><nameOfIssuer>ACME</nameOfIssuer><titleOfClass>COM</titleOfClass><cusip>000123456</cusip>${extra.figi || ''}
  <value>5</value><shrsOrPrnAmt><sshPrnamt>1</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>${extra.putCall || ''}
  <investmentDiscretion>SOLE</investmentDiscretion><votingAuthority><Sole>1</Sole><Shared>0</Shared><None>0</None></votingAuthority></infoTable>`;
const ownershipDoc = `<ownershipDocument><documentType>4</documentType><periodOfReport>2020-01-01</periodOfReport>
  <issuer><issuerCik>1</issuerCik><issuerName>A</issuerName><issuerTradingSymbol>A</issuerTradingSymbol></issuer>
  <reportingOwner><reportingOwnerId><rptOwnerCik>2</rptOwnerCik></reportingOwnerId></reportingOwner>
  <ownerSignature><signatureName>X</signatureName><signatureDate>2020</signatureDate></ownerSignature></ownershipDocument>`;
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
  // Holdings are built in batches of 1,024: counts around and across them.
  for (const count of [1, 2, 31, 32, 33, 64, 65, 200, 1023, 1024, 1025, 2049]) {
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

test('each holding keeps its own texts across the groups its strings are handed over in and across batches', () => {
  // About six strings a holding, handed over 64 at a time and made in a
  // handle scope per 1,024 holdings; names are unique, titles recur.
  const titles = ['COM', 'CL A', 'SPONSORED ADR'];
  const row = (i) =>
    holding({}).replace('ACME', `NAME ${i}`).replace('>COM<', `>${titles[i % 3]}<`).replace('000123456', String(i).padStart(9, '0'));
  for (const count of [2100, 10, 11, 1100, 1]) {
    const { entries } = parseForm13FTable(`<t>${Array.from({ length: count }, (_, i) => row(i)).join('')}</t>`);
    assert.equal(entries.length, count);
    entries.forEach((e, i) => {
      assert.deepEqual([e.nameOfIssuer, e.titleOfClass, e.cusip], [`NAME ${i}`, titles[i % 3], String(i).padStart(9, '0')], `entry ${i} of ${count}`);
    });
  }
});

test('no setter on a prototype runs: object keys and array indexes are own data properties', async (t) => {
  // Results are built as JSON.parse builds its values: defining a property
  // never consults the prototype chain. Each case installs a setter that
  // records its call and leaves the property unset.
  const cases = [
    ['Object.prototype.cusip', Object.prototype, 'cusip'],
    ['Object.prototype.sole', Object.prototype, 'sole'],
    ['Array.prototype[0]', Array.prototype, '0'],
    ['Array.prototype[1]', Array.prototype, '1'],
    ['Array.prototype[9]', Array.prototype, '9'],
    ['Object.prototype[2]', Object.prototype, '2'],
    ['Object.prototype[11]', Object.prototype, '11'],
    ['Object.prototype.entries', Object.prototype, 'entries'],
    ['Array.prototype[1500], in a later batch of holdings', Array.prototype, '1500'],
  ];
  // Short lists and long ones (twelve entries) are made differently, and a
  // table's holdings are added to its list in batches.
  const long = `<t>${Array.from({ length: 12 }, () => holding({})).join('')}</t>`;
  const batches = `<t>${Array.from({ length: 2100 }, () => holding({})).join('')}</t>`;
  const docs = [doc, long, batches];
  const expected = docs.map((d) => JSON.parse(JSON.stringify(parseForm13FTable(d))));
  for (const [name, target, key] of cases) {
    await t.test(name, () => {
      const calls = [];
      Object.defineProperty(target, key, { set(v) { calls.push(v); }, get() { return 'inherited'; }, configurable: true });
      let results;
      try {
        results = docs.map((d) => parseForm13FTable(d));
      } finally {
        delete target[key];
      }
      assert.deepEqual(calls, []);
      assert.deepEqual(results, expected);
      for (const { entries } of results) {
        assert.ok(entries.every((e, i) => Object.hasOwn(entries, String(i)) && Object.hasOwn(e, 'cusip')));
      }
    });
  }
});

test('a call that runs out of stack while its objects are compiled leaves later calls their compiled objects', () => {
  // Near the stack limit the literal that builds an object may fail to
  // compile; the object is then built property by property. A later call
  // must compile it again: its objects then share the hidden class of a
  // literal with the same keys, which objects built property by property
  // do not.
  const script = `const { parseOwnershipForm } = require(${JSON.stringify(path.resolve(__dirname, '..'))});
    const doc = ${JSON.stringify(ownershipDoc)};
    const nearLimit = () => { try { return nearLimit(); } catch { return parseOwnershipForm(doc); } };
    const first = nearLimit();
    const later = parseOwnershipForm(doc);
    process.stdout.write(JSON.stringify([JSON.stringify(first) === JSON.stringify(later),
      %HaveSameMap(later.ownerSignatures[0], { name: '', date: '' }),
      %HaveSameMap(later.issuer, { cik: '', name: '', tradingSymbol: '' })]));`;
  const r = spawnSync(process.execPath, ['--allow-natives-syntax', '-e', script], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  assert.deepEqual(JSON.parse(r.stdout), [true, true, true]);
});

test('where code cannot be compiled from strings, every result is built property by property and is the same', () => {
  // --disallow-code-generation-from-strings makes every literal fail to
  // compile, so the whole result goes through the fallback that a call near
  // the stack limit uses for the objects it cannot compile.
  const script = `const edgar = require(${JSON.stringify(path.resolve(__dirname, '..'))});
    const documents = require(${JSON.stringify(path.resolve(__dirname, '../scripts/documents.js'))});
    const inputs = [['parseForm13FTable', documents.infoTable(40)], ['parseForm13F', documents.form13fPrimary({ otherManagers: 12 })],
      ['parseOwnershipForm', documents.ownershipForm({ transactions: 9, footnotes: 8, footnoteIds: 7 })],
      ['parseXbrl', documents.xbrlInstance({ contexts: 5, facts: 30 })]];
    process.stdout.write(JSON.stringify(inputs.map(([fn, xml]) => [fn, xml, JSON.stringify(edgar[fn](xml))])));`;
  const r = spawnSync(process.execPath, ['--disallow-code-generation-from-strings', '-e', script], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  const cases = JSON.parse(r.stdout);
  assert.equal(cases.length, 4);
  for (const [fn, xml, text] of cases) assert.equal(text, JSON.stringify(edgar[fn](xml)), fn);
});
