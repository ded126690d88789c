'use strict';
// Worker process of the parse pool (`node worker.js FORMAT`): answers each
// { id, tasks, hold? } message (tasks as batch.js packTasks() makes them)
// with { id, result }, each segment's output already made as bytes, so that
// the command only writes them. With `hold`, the worker may write the
// output itself, to fd 3 (shared with the command and the other workers),
// once { write: id, sheet } says it is the batch's turn, and only the
// segments of that sheet: when the turn has come as the batch is done, the
// answer says `written`; otherwise a batch with KEEP_BYTES of output or
// more is `kept` (its segments say only their sheet) and { wrote: id }
// follows its write, and a smaller one is answered with its bytes as
// without `hold`. An answer or { wrote } carries `error` when a write
// failed. Processes rather than threads of one process: threads that
// allocate and free heaps of many megabytes contend in the kernel for the
// address space they share.

const { sendSync, serve, Utf8 } = require('./frames');
const { addParsed, emptyResult, failedBatch, unpackTasks } = require('./batch');
const { parseFile } = require('./parse-file');
const { writeChunks } = require('./write-fd');

const OUTPUT_FD = 3;
// Each batch kept costs a round trip between processes (a tenth of a
// millisecond to a millisecond on a busy machine) before its turn can
// pass on: below this much output, handing the bytes over costs less.
const KEEP_BYTES = 1 << 20;
// While output is kept, a file is read only between turns of the event
// loop, so that its turn is seen within one file; after a file that took
// HEAVY_MS or more, none is started until the output is written, so that a
// turn never waits behind a large document.
const HEAVY_MS = 4;
// The exit code of a worker that leaves its batches to be read again.
const EXIT_RETRY = 3;

// The command handles the signals and ends its workers; a Ctrl-C at a
// terminal reaches the whole process group.
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => {});

try {
  require('../../index.js');
} catch (err) {
  sendSync(1, { fatal: `cannot load the edgar-xml module: ${err.message}` });
  process.exit(1);
}
sendSync(1, { ready: true });

const format = process.argv[2];
const queue = []; // batches to read, in order
const kept = new Map(); // batch id -> segments kept, not yet written
const turns = new Map(); // batch id -> sheet to write, for batches not yet answered
let current = null; // the batch being read: { id, tasks, hold, at, result }
let scheduled = false;
let paused = false; // the event loop has had its turn since
let heavy = false;

function schedule() {
  if (scheduled) return;
  scheduled = true;
  setImmediate(step);
}

function pause() {
  if (paused) return false;
  paused = true;
  schedule();
  return true;
}

function write(id, sheet) {
  const segments = kept.get(id);
  kept.delete(id);
  try {
    for (const s of segments) if (s.sheet === sheet) writeChunks(OUTPUT_FD, s.chunks);
  } catch (err) {
    return { code: err.code, message: err.message };
  }
  return null;
}

// The answer to a batch read whole.
function answer({ id, hold, result }) {
  const size = result.segments.reduce((n, s) => n + new Utf8(s.chunks).size, 0);
  const keep = hold && (turns.has(id) || size >= KEEP_BYTES);
  const out = { id, result: { ...result, segments: result.segments.map((s) => ({
    sheet: s.sheet,
    chunks: keep ? null : new Utf8(s.chunks, true),
    // The documents a segment holds are named only where a CSV written
    // to one stream may turn its rows away.
    files: format === 'csv' ? s.files : [],
  })) } };
  if (!keep) return out;
  kept.set(id, result.segments);
  if (!turns.has(id)) return { ...out, kept: true };
  const error = write(id, turns.get(id));
  turns.delete(id);
  return error === null ? { ...out, written: true } : { ...out, written: true, error };
}

// A batch whose output is too large for one frame: read again one file at
// a time, by the worker that takes this one's place, so that only a file
// whose own output is that large fails.
function send(batch) {
  try {
    sendSync(1, answer(batch));
  } catch (err) {
    if (err.code !== 'FrameTooLarge') throw err;
    if (batch.tasks.length > 1) process.exit(EXIT_RETRY);
    const error = { code: 'OutputTooLarge', message: `its output is larger than a worker can hand over (${err.message})` };
    sendSync(1, answer({ ...batch, result: failedBatch(batch.tasks, error, format) }));
  }
}

function step() {
  scheduled = false;
  for (;;) {
    if (current === null) {
      if (queue.length === 0) return;
      const { id, tasks, hold } = queue.shift();
      current = { id, tasks: unpackTasks(tasks), hold: hold === true, at: 0, result: emptyResult() };
    }
    if (current.at === current.tasks.length) {
      // Its turn may be waiting to be read: the event loop has one turn.
      if (current.hold && !turns.has(current.id) && pause()) return;
      paused = false;
      send(current);
      current = null;
      continue;
    }
    if (kept.size > 0 && (heavy || pause())) return;
    paused = false;
    const t0 = performance.now();
    addParsed(current.result, parseFile(current.tasks[current.at++], format), format);
    heavy = performance.now() - t0 >= HEAVY_MS;
  }
}

serve((message) => {
  if (message.write === undefined) {
    queue.push(message);
    schedule();
    return undefined;
  }
  const id = message.write;
  schedule();
  if (kept.has(id)) {
    const error = write(id, message.sheet);
    return error === null ? { wrote: id } : { wrote: id, error };
  }
  // A turn for a batch answered with its bytes is the command's to write.
  if ((current !== null && current.id === id) || queue.some((b) => b.id === id)) turns.set(id, message.sheet);
  return undefined;
});
