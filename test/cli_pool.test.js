'use strict';
// The worker pool of the command line: order, bounded window, lost workers.

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startPool } = require('../bin/lib/pool');

// A stand-in worker: answers a batch after the longest task.ms with the
// tasks' files; a task named "die" stops the process, "fatal" reports a
// broken install.
const FAKE = `
const { serve, sendSync } = require(${JSON.stringify(path.join(__dirname, '..', 'bin', 'lib', 'frames.js'))});
sendSync(1, { ready: true });
serve(({ id, tasks }) => {
  if (tasks.some((t) => t.file === 'die')) process.exit(3);
  if (tasks.some((t) => t.file === 'fatal')) return { fatal: 'cannot load' };
  const ms = Math.max(...tasks.map((t) => t.ms));
  setTimeout(() => sendSync(1, { id, result: tasks.map((t) => t.file) }), ms);
});`;

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-pool-'));
after(() => fs.rmSync(dir, { recursive: true, force: true }));
const worker = path.join(dir, 'worker.js');
fs.writeFileSync(worker, FAKE);

// Batches of `per` tasks from a list, handed out as the pool asks.
function batches(tasks, per, onNext = () => {}) {
  let at = 0;
  return async () => {
    onNext(at / per);
    if (at >= tasks.length) return null;
    const b = tasks.slice(at, at + per);
    at += per;
    return b;
  };
}

const common = {
  failed: (tasks, error) => tasks.map((t) => `${t.file}:${error.code}`),
  merge: (parts) => parts.flat(),
  worker,
};

test('results come back in batch order, with no more than the window out at once', async () => {
  const tasks = Array.from({ length: 90 }, (_, i) => ({ file: `f${i}`, ms: (i * 7) % 13 }));
  const delivered = [];
  let batchesDelivered = 0;
  const pool = startPool({
    ...common,
    next: batches(tasks, 3, (asked) => assert.ok(asked < batchesDelivered + 8, `batch ${asked} asked for too early`)),
    deliver: (r) => {
      batchesDelivered += 1;
      delivered.push(...r);
      return batchesDelivered % 5 === 0 ? new Promise((res) => setTimeout(res, 5)) : null;
    },
    size: 4,
    window: 8,
  });
  await pool.done;
  assert.deepEqual(delivered, tasks.map((t) => t.file));
});

test('a worker that stops loses only the task that stopped it; a new one takes over', async () => {
  const tasks = ['a', 'die', 'b', 'c', 'd', 'die', 'e', 'f'].map((file) => ({ file, ms: 1 }));
  const delivered = [];
  const pool = startPool({ ...common, next: batches(tasks, 3), deliver: (r) => { delivered.push(...r); }, size: 2, window: 4 });
  await pool.done;
  assert.deepEqual(delivered, ['a', 'die:WorkerFailed', 'b', 'c', 'd', 'die:WorkerFailed', 'e', 'f']);
});

test('a fatal report, a failing delivery or a failing source ends the run with that error', async (t) => {
  const cases = [
    ['fatal', { next: batches([{ file: 'x', ms: 50 }, { file: 'fatal', ms: 1 }], 1), deliver: () => {} }, /cannot load/],
    ['delivery', { next: batches(Array.from({ length: 20 }, () => ({ file: 'x', ms: 1 })), 2), deliver: () => { throw Object.assign(new Error('pipe closed'), { code: 'EPIPE' }); } }, /pipe closed/],
    ['source', { next: async () => { throw new Error('bad archive'); }, deliver: () => {} }, /bad archive/],
  ];
  for (const [name, opts, error] of cases) {
    await t.test(name, () => assert.rejects(startPool({ ...common, ...opts, size: 2, window: 4 }).done, error));
  }
});

test('stop() ends the run after the delivery under way', async () => {
  const tasks = Array.from({ length: 200 }, (_, i) => ({ file: `f${i}`, ms: 2 }));
  const delivered = [];
  const pool = startPool({
    ...common,
    next: batches(tasks, 2),
    deliver: (r) => { delivered.push(...r); if (delivered.length === 10) pool.stop(); },
    size: 3,
    window: 6,
  });
  await pool.done;
  assert.deepEqual(delivered, tasks.slice(0, 10).map((t) => t.file));
});

test('messages and their bytes come through a stream cut anywhere', () => {
  const { frame, FrameReader, Utf8 } = require('../bin/lib/frames');
  const messages = [
    { ready: true },
    { id: 0, tasks: [{ file: 'a.xml', data: Buffer.from('<a>é</a>') }, { file: 'b.xml', data: new Uint8Array(0) }] },
    { id: 1, result: { segments: [{ sheet: 'jsonl', text: Buffer.from('{"x":1}\n'), files: ['a.xml'] }], failures: [] } },
  ];
  const pieces = ['{"a":"é"}\n', Buffer.from('{"b":"Société"}\n'), ''];
  const stream = Buffer.concat([...messages.map(frame), frame({ text: new Utf8('{"name":"Société"}\n') }),
    frame({ id: 2, chunks: new Utf8(pieces, true) })]);
  messages.push({ text: Buffer.from('{"name":"Société"}\n') });
  const toPlain = (m) => JSON.parse(JSON.stringify(m, function bytes(k, v) {
    return this[k] instanceof Uint8Array ? `bytes ${Buffer.from(this[k]).toString('hex')}` : v;
  }));
  for (const size of [1, 3, 8, 13, stream.length]) {
    const reader = new FrameReader();
    const got = [];
    for (let at = 0; at < stream.length; at += size) got.push(...reader.push(stream.subarray(at, at + size)));
    // Output sent as pieces arrives as Buffers cut where the reads were.
    const { chunks } = got.pop();
    assert.ok(chunks.every(Buffer.isBuffer));
    assert.equal(Buffer.concat(chunks).toString(), pieces.join(''), `chunks of ${size} bytes`);
    assert.deepEqual(got.map(toPlain), messages.map(toPlain), `chunks of ${size} bytes`);
    assert.ok(Buffer.isBuffer(got[1].tasks[0].data));
  }
});

test('a message too large for a frame is refused with its code, before any copy is made', () => {
  const { frame } = require('../bin/lib/frames');
  // Zero-filled and never touched: it takes no memory.
  assert.throws(() => frame({ data: Buffer.alloc(2 ** 32) }), { code: 'FrameTooLarge' });
});

test('tasks reach a worker as they were made, files read by path in their compact form', async (t) => {
  const { frame, FrameReader } = require('../bin/lib/frames');
  const { packTasks, unpackTasks } = require('../bin/lib/batch');
  const found = (file, hint, kind = null) => ({ file, path: file, named: false, hint, kind });
  const batches = [
    ['found documents and submissions', [found('d/a.xml', null), found('d/b.txt', 'submission'), found('d/é\nc.xml', null)]],
    ['a named file, a forced kind', [{ file: 'x.xml', path: 'x.xml', named: true, hint: null, kind: 'ownership' }, found('d/y.xml', null, 'ownership')]],
    ['errors, skips and members first', [
      { file: 'gone', error: { code: 'ENOENT', message: 'no such file' } },
      { file: 't.tar/m.xml', data: Buffer.from('<a/>'), named: false, hint: null, kind: null },
      { file: 't.tar/n.bin', skip: 'not a name of the files read' },
      found('d/z.nc', 'submission'),
    ]],
    ['a named submission hint is kept whole', [{ file: 'q.txt', path: 'q.txt', named: true, hint: 'submission', kind: null }]],
  ];
  for (const [name, tasks] of batches) {
    await t.test(name, () => {
      const [message] = new FrameReader().push(frame({ id: 0, tasks: packTasks(tasks) }));
      assert.deepEqual(unpackTasks(message.tasks), tasks);
    });
  }
  assert.ok(packTasks(batches[0][1]).tasks.every((x) => typeof x === 'string'));
});

test('where no worker process can start, the main thread reads every batch itself', async (t) => {
  const broken = path.join(dir, 'broken.js');
  fs.writeFileSync(broken, 'process.exit(1);');
  const tasks = Array.from({ length: 12 }, (_, i) => ({ file: `f${i}`, ms: 1 }));
  for (const [name, inline] of [
    ['small batches', (ts) => ts.map((x) => `${x.file}:inline`)],
    ['batches left to workers', (ts, only) => (only ? ts.map((x) => `${x.file}:inline`) : null)],
  ]) {
    await t.test(name, async () => {
      const delivered = [];
      const pool = startPool({ ...common, worker: broken, next: batches(tasks, 2), deliver: (r) => { delivered.push(...r); }, size: 3, window: 4, inline });
      await pool.done;
      assert.deepEqual(delivered, tasks.map((x) => `${x.file}:inline`));
    });
  }
  await t.test('without a main-thread reader the run ends with the error', () =>
    assert.rejects(startPool({ ...common, worker: broken, next: batches(tasks, 2), deliver: () => {}, size: 2, window: 4 }).done, /could not start/));
});

test('the end of a run waits for standard output\'s pending writes, full buffer or not', { timeout: 10000 }, async (t) => {
  const { Writable } = require('node:stream');
  const { StreamSink } = require('../bin/lib/output');
  for (const [name, highWaterMark] of [['below the mark', 1 << 20], ['above it', 16]]) {
    await t.test(name, async () => {
      const written = [];
      const stdout = new Writable({ highWaterMark, write(chunk, encoding, done) { setTimeout(() => { written.push(String(chunk)); done(); }, 20); } });
      const sink = new StreamSink(stdout, { csv: false, kind: null, mismatch: () => {} });
      assert.equal(sink.write({ sheet: 'jsonl', chunks: ['{"a":1}\n', Buffer.from('{"b":2}\n')], files: [] }), null);
      await sink.finish(stdout);
      assert.equal(written.join(''), '{"a":1}\n{"b":2}\n');
      assert.equal(sink.error, null);
    });
  }
});

// A stand-in worker that writes its output to fd 3 when told it is its
// turn, keeping it until then, and one way to lose it: "quit" ends the
// worker just after it has answered its batch, before that batch's turn.
const KEEPING = `
const fs = require('node:fs');
const { serve, sendSync } = require(${JSON.stringify(path.join(__dirname, '..', 'bin', 'lib', 'frames.js'))});
sendSync(1, { ready: true });
const kept = new Map();
const turns = new Set();
serve((m) => {
  if (m.write !== undefined) {
    if (!kept.has(m.write)) return void turns.add(m.write);
    fs.writeSync(3, kept.get(m.write));
    return { wrote: m.write };
  }
  const text = m.tasks.map((t) => t.file + '\\n').join('');
  setTimeout(() => {
    if (!m.hold) return sendSync(1, { id: m.id, result: { text } });
    if (turns.has(m.id)) {
      fs.writeSync(3, text);
      return sendSync(1, { id: m.id, result: { text: null }, written: true });
    }
    kept.set(m.id, text);
    sendSync(1, { id: m.id, result: { text: null }, kept: true });
    if (m.tasks.some((t) => t.file === 'quit')) setTimeout(() => process.exit(4), 10);
  }, Math.max(...m.tasks.map((t) => t.ms)));
});`;

test('workers that write their own output: in order, and nothing lost with a worker', async (t) => {
  const keeping = path.join(dir, 'keeping.js');
  fs.writeFileSync(keeping, KEEPING);
  const cases = [
    ['all kept', Array.from({ length: 40 }, (_, i) => ({ file: `f${i}`, ms: (i * 7) % 5 }))],
    ['a worker gone while its batch waits for its turn', [{ file: 'slow', ms: 150 }, { file: 'quit', ms: 1 }, { file: 'g', ms: 1 }, { file: 'h', ms: 1 }]],
  ];
  for (const [name, tasks] of cases) {
    await t.test(name, async () => {
      const file = path.join(dir, `out-${name.length}.txt`);
      const fd = fs.openSync(file, 'w');
      const pool = startPool({
        ...common,
        worker: keeping,
        next: batches(tasks, 1),
        deliver: (r) => { if (r.text !== null) fs.writeSync(fd, r.text); },
        size: 3,
        window: 8,
        output: { fd, sheet: () => 'jsonl', write: (r) => fs.writeSync(fd, r.text) },
      });
      await pool.done;
      fs.closeSync(fd);
      assert.equal(fs.readFileSync(file, 'utf8'), tasks.map((x) => `${x.file}\n`).join(''));
    });
  }
});
