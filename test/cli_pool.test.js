'use strict';
// The worker pool of the command line: order, bounded window, lost workers.

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { runPool } = require('../bin/lib/pool');

// A stand-in worker: waits task.ms, then answers with the task's file; a
// task named "die" stops the thread, "fatal" reports a broken install.
const FAKE = `
const { parentPort } = require('node:worker_threads');
parentPort.on('message', ({ id, task }) => {
  if (task.file === 'die') process.exit(3);
  if (task.file === 'fatal') return parentPort.postMessage({ fatal: 'cannot load' });
  setTimeout(() => parentPort.postMessage({ id, result: { file: task.file, chunk: task.file } }), task.ms);
});`;

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-pool-'));
after(() => fs.rmSync(dir, { recursive: true, force: true }));

function fakeWorker() {
  const file = path.join(dir, 'worker.js');
  fs.writeFileSync(file, FAKE);
  return file;
}

const MODE = { kind: null, format: 'jsonl', pretty: false };

test('results come back in task order, with no more than the window out at once', async () => {
  const tasks = Array.from({ length: 60 }, (_, i) => ({ file: `f${i}`, ms: (i * 7) % 13 }));
  const delivered = [];
  let highest = -1;
  await runPool({
    count: tasks.length,
    taskAt: (i) => { highest = Math.max(highest, i); assert.ok(i < delivered.length + 8, `task ${i} sent too early`); return tasks[i]; },
    deliver: (r) => { delivered.push(r.file); return delivered.length % 10 === 0 ? new Promise((res) => setTimeout(res, 5)) : null; },
    size: 4, window: 8, mode: MODE, worker: fakeWorker(),
  });
  assert.deepEqual(delivered, tasks.map((t) => t.file));
  assert.equal(highest, tasks.length - 1);
});

test('a worker that stops loses only its own task, and a new one takes over', async () => {
  const tasks = ['a', 'die', 'b', 'die', 'c', 'd'].map((file) => ({ file, ms: 1 }));
  const delivered = [];
  await runPool({
    count: tasks.length, taskAt: (i) => tasks[i], deliver: (r) => { delivered.push(r); },
    size: 2, window: 4, mode: MODE, worker: fakeWorker(),
  });
  assert.deepEqual(delivered.map((r) => r.file), tasks.map((t) => t.file));
  assert.deepEqual(delivered.map((r) => r.error && r.error.code), [undefined, 'WorkerFailed', undefined, 'WorkerFailed', undefined, undefined]);
  assert.match(delivered[1].error.message, /exit code 3/);
  assert.deepEqual(JSON.parse(delivered[1].chunk), { file: 'die', kind: null, error: delivered[1].error });
});

test('a fatal report ends the run with that error', async () => {
  await assert.rejects(runPool({
    count: 3, taskAt: (i) => ({ file: i === 1 ? 'fatal' : 'x', ms: 50 }), deliver: () => {},
    size: 2, window: 4, mode: MODE, worker: fakeWorker(),
  }), /cannot load/);
});

test('an output error stops the run', async () => {
  await assert.rejects(runPool({
    count: 20, taskAt: () => ({ file: 'x', ms: 1 }), deliver: () => { throw Object.assign(new Error('pipe closed'), { code: 'EPIPE' }); },
    size: 2, window: 4, mode: MODE, worker: fakeWorker(),
  }), /pipe closed/);
});
