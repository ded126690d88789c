'use strict';
// Worker process of the parse pool (`node worker.js FORMAT`): answers each
// { id, tasks, hold? } message (tasks as batch.js packTasks() makes them)
// with { id, result }, each segment's output already made as bytes, so that
// the command only writes them. With `hold`, the output stays here, the
// result says only which sheets its segments are of, and { write: id,
// sheet } has the worker write that sheet's output to fd 3, shared with the
// command and the other workers, and answer { wrote: id, error? }.
// Processes rather than threads of one process: threads that allocate and
// free heaps of many megabytes contend in the kernel for the address space
// they share.

const { sendSync, serve, Utf8 } = require('./frames');
const { addParsed, emptyResult, unpackTasks } = require('./batch');
const { parseFile } = require('./parse-file');
const { writeChunks } = require('./write-fd');

const OUTPUT_FD = 3;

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
const kept = new Map(); // batch id -> segments answered, not yet written
let current = null; // the batch being read: { id, tasks, hold, at, result }
let scheduled = false;
// While output waits for its turn, a file is read only between turns of
// the event loop, so that the turn is seen within one file; after a file
// that took HEAVY_MS or more, none is started until the output is written,
// so that a turn never waits behind a large document.
const HEAVY_MS = 4;
let heavy = false;
let paused = false;

function schedule() {
  if (scheduled) return;
  scheduled = true;
  setImmediate(step);
}

// A segment as it goes back to the command: its bytes, or only its sheet
// when the worker keeps them. The documents a segment holds are named only
// where a CSV written to one stream may turn its rows away.
function sent(segment, hold) {
  return {
    sheet: segment.sheet,
    chunks: hold ? null : new Utf8(segment.chunks, true),
    files: format === 'csv' ? segment.files : [],
  };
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
      const { id, hold, result } = current;
      if (hold) kept.set(id, result.segments);
      sendSync(1, { id, result: { ...result, segments: result.segments.map((s) => sent(s, hold)) } });
      current = null;
      continue;
    }
    if (kept.size > 0) {
      if (heavy) return;
      if (!paused) {
        paused = true;
        return schedule();
      }
    }
    paused = false;
    const t0 = performance.now();
    addParsed(current.result, parseFile(current.tasks[current.at++], format), format);
    heavy = performance.now() - t0 >= HEAVY_MS;
  }
}

function write(id, sheet) {
  const segments = kept.get(id);
  kept.delete(id);
  try {
    for (const s of segments) if (s.sheet === sheet) writeChunks(OUTPUT_FD, s.chunks);
  } catch (err) {
    return { wrote: id, error: { code: err.code, message: err.message } };
  }
  return { wrote: id };
}

serve((message) => {
  if (message.write !== undefined) {
    const answer = write(message.write, message.sheet);
    schedule();
    return answer;
  }
  queue.push(message);
  schedule();
  return undefined;
});
