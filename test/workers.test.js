'use strict';
// The module in several JavaScript environments at once: every worker
// thread runs the module entry for itself, and the four functions share no
// state, so each call in a worker must give exactly what the main thread
// gets for the same input, while other workers call at the same time.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { Worker } = require('node:worker_threads');

// The main thread loads the module first; every worker loads it after.
const edgar = require('..');
const documents = require('../scripts/documents.js');

const INDEX = path.resolve(__dirname, '..');
const DOCUMENTS = path.resolve(__dirname, '../scripts/documents.js');
const THREADS = 6;
const ROUNDS = 40;

const cases = () => [...documents.callCases(), ...documents.corpusCases(2)];

// Runs in each worker: rebuilds the same cases (functions and symbols cannot
// be sent to a worker), calls them round after round in an order of its
// own, and compares every outcome with the main thread's.
const WORKER = `
const { parentPort, workerData } = require('node:worker_threads');
const assert = require('node:assert/strict');
const edgar = require(workerData.index);
const documents = require(workerData.documents);
const cases = [...documents.callCases(), ...documents.corpusCases(2)];
let seed = workerData.seed;
const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
let calls = 0;
const mismatches = [];
for (let round = 0; round < workerData.rounds; round++) {
  const order = cases.map((_, i) => i).sort(() => random() - 0.5);
  for (const i of order) {
    calls++;
    try {
      assert.deepStrictEqual(documents.outcome(edgar, cases[i]), workerData.expected[i]);
    } catch (err) {
      if (mismatches.length < 3) mismatches.push(cases[i].fn + ' / ' + cases[i].label + ': ' + err.message.slice(0, 2000));
    }
  }
}
parentPort.postMessage({ calls, mismatches });
`;

function runWorker(code, workerData) {
  return new Promise((resolve, reject) => {
    const w = new Worker(code, { eval: true, workerData });
    let message;
    w.on('message', (m) => (message = m));
    w.on('error', reject);
    w.on('exit', (exitCode) => (exitCode === 0 ? resolve(message) : reject(new Error(`worker exited with ${exitCode}`))));
  });
}

test(`${THREADS} worker threads call all four functions at once and get what the main thread gets`, async (t) => {
  const list = cases();
  const expected = list.map((c) => documents.outcome(edgar, c));
  // The mix holds successes and every kind of failure for every function.
  for (const fn of documents.FUNCTIONS) {
    const mine = list.map((c, i) => [c, expected[i]]).filter(([c]) => c.fn === fn);
    assert.ok(mine.some(([, o]) => o.ok), `${fn}: no call succeeds`);
    assert.ok(mine.some(([, o]) => !o.ok && o.error.code === 'GenericFailure'), `${fn}: no XML or reader failure`);
    assert.ok(mine.some(([, o]) => !o.ok && o.error.code === 'StringExpected'), `${fn}: no argument failure`);
    assert.ok(mine.some(([, o]) => !o.ok && o.error.name === 'TypeError'), `${fn}: no rethrown exception`);
  }
  const results = await Promise.all(
    Array.from({ length: THREADS }, (_, t) =>
      runWorker(WORKER, { index: INDEX, documents: DOCUMENTS, expected, rounds: ROUNDS, seed: 7919 * (t + 1) }),
    ),
  );
  for (const r of results) {
    assert.deepEqual(r.mismatches, []);
    assert.equal(r.calls, ROUNDS * list.length);
  }
  t.diagnostic(`${THREADS} threads x ${ROUNDS} rounds x ${list.length} cases = ${THREADS * ROUNDS * list.length} calls`);
  // And the main thread, after all of that, still gets the same.
  assert.deepStrictEqual(list.map((c) => documents.outcome(edgar, c)), expected);
});

// Runs in a worker that is terminated: parses big documents back to back
// and marks in shared memory whether it is inside a call.
const ENDLESS = `
const { parentPort, workerData } = require('node:worker_threads');
const edgar = require(workerData.index);
const documents = require(workerData.documents);
const inCall = new Int32Array(workerData.flag);
const work = [
  ['parseForm13FTable', documents.infoTable(4000)],
  ['parseXbrl', documents.xbrlInstance({ contexts: 50, facts: 6000 })],
  ['parseOwnershipForm', documents.ownershipForm({ transactions: 400, footnotes: 50 })],
  ['parseForm13F', documents.form13fPrimary({ otherManagers: 3000 })],
];
parentPort.postMessage('loaded');
for (let i = 0; ; i++) {
  const [fn, xml] = work[i % work.length];
  Atomics.store(inCall, 0, 1);
  edgar[fn](xml);
  Atomics.store(inCall, 0, 0);
  try { edgar[fn](xml.slice(0, xml.length >> 1)); } catch {}
}
`;

test('workers terminated in the middle of their calls leave the others and the main thread working', async (t) => {
  const list = cases();
  const expected = list.map((c) => documents.outcome(edgar, c));
  const delays = [0, 1, 3, 7, 15, 30, 60];
  let midCall = 0;
  for (const delay of delays) {
    const flag = new SharedArrayBuffer(4);
    const w = new Worker(ENDLESS, { eval: true, workerData: { index: INDEX, documents: DOCUMENTS, flag } });
    await new Promise((resolve, reject) => {
      w.once('message', resolve);
      w.once('error', reject);
    });
    await new Promise((resolve) => setTimeout(resolve, delay));
    const exitCode = await w.terminate();
    assert.equal(exitCode, 1);
    midCall += new Int32Array(flag)[0];
  }
  // The calls are long and the gaps between them short, so termination
  // lands inside a call nearly every time.
  t.diagnostic(`${midCall} of ${delays.length} terminations landed inside a call`);
  assert.ok(midCall >= 1, `no termination landed inside a call (${delays.length} tries)`);
  assert.deepStrictEqual(list.map((c) => documents.outcome(edgar, c)), expected);
  const after = await runWorker(WORKER, { index: INDEX, documents: DOCUMENTS, expected, rounds: 2, seed: 1 });
  assert.deepEqual(after.mismatches, []);
});

test('loading order across environments: a worker first, then the main thread, then a worker again', () => {
  // A fresh process, so that the first load of the shared library happens in
  // a worker that has exited before the main thread loads it.
  const script = `
    const { Worker } = require('node:worker_threads');
    const documents = require(${JSON.stringify(DOCUMENTS)});
    const code = 'const { parentPort, workerData } = require("node:worker_threads");' +
      'const documents = require(workerData.documents);' +
      'parentPort.postMessage(documents.callCases().map((c) => documents.outcome(require(workerData.index), c)));';
    const inWorker = () => new Promise((resolve, reject) => {
      const w = new Worker(code, { eval: true, workerData: { index: ${JSON.stringify(INDEX)}, documents: ${JSON.stringify(DOCUMENTS)} } });
      let got;
      w.on('message', (m) => (got = m));
      w.on('error', reject);
      w.on('exit', () => resolve(got));
    });
    (async () => {
      const first = await inWorker();
      const edgar = require(${JSON.stringify(INDEX)});
      const main = documents.callCases().map((c) => documents.outcome(edgar, c));
      const again = await inWorker();
      require('node:assert/strict').deepStrictEqual(first, main);
      require('node:assert/strict').deepStrictEqual(again, main);
      console.log('same', main.length);
    })().catch((err) => { console.error(err); process.exitCode = 1; });
  `;
  const r = spawnSync(process.execPath, ['-e', script], { encoding: 'utf8', timeout: 120000 });
  assert.equal(r.status, 0, r.stderr);
  assert.match(r.stdout, /^same \d+/);
});
