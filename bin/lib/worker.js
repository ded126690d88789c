'use strict';
// Worker process of the parse pool (`node worker.js FORMAT [--turn-file]`):
// answers each { id, tasks, hold?, sheet? } message (tasks as batch.js
// packTasks() makes them) with { id, result }. Without `hold`, each
// segment's output comes with the answer as bytes, for the command to write.
// With `hold`, the worker writes the output itself, to fd 3 (shared with the
// command and the other workers), when it is the batch's turn, and only the
// segments of the sheet written (`sheet`, or that of { write: id, sheet }):
// the answer says `written` when the turn had come as the batch was done;
// otherwise a batch with KEEP_BYTES of output or more is `kept` (its
// segments say only their sheet) while the worker goes on with its next
// batch, and { wrote: id } follows its write; a smaller one is answered with
// its bytes as without `hold`. The turn is that of the turn file (fd 4,
// turns.js), looked at between files, or one the command gives with
// { write: id, sheet }. An answer or { wrote } carries `error` when a write
// failed; the worker then writes no more and passes no turn on. After
// { stop } it writes no more either, and answers { stopped }, which comes
// after every { wrote }. Processes rather than threads of one process: threads that
// allocate and free heaps of many megabytes contend in the kernel for the
// address space they share.

const { sendSync, serve, Utf8 } = require('./frames');
const { addParsed, emptyResult, failedBatch, unpackTasks } = require('./batch');
const { parseFile } = require('./parse-file');
const { writeChunks } = require('./write-fd');
const { turnOf, passTurn } = require('./turns');

const OUTPUT_FD = 3;
const TURN_FD = 4;
// Below this much output, handing the bytes to the command costs less than
// the turns of one more batch kept (the last, smaller batches of a run).
const KEEP_BYTES = 256 << 10;
// While output is kept, the event loop has a turn at least this often, so
// that a stop or a turn given by message is seen; after a file that took
// this long, a worker whose kept batch is the next to be written starts no
// other file until it has written it, so that the turn does not wait behind
// a large document.
const HEAVY_MS = 4;
// How often a worker that waits for its turn, with nothing else to read,
// looks at the turn file.
const POLL_MS = 1;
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
// Without the argument, fd 4 is none of ours (the event loop's, say).
const turnFd = process.argv.includes('--turn-file') ? TURN_FD : null;
const queue = []; // batches to read, in order
const kept = new Map(); // batch id -> segments kept, not yet written, in batch order
const turns = new Map(); // batch id -> sheet to write, for turns given before the batch was done
let sheet = null; // the sheet written, once known
let current = null; // the batch being read: { id, tasks, hold, at, result }
let scheduled = false;
let polling = false;
let heavy = false;
let done = false; // stopped, or a write failed

function schedule() {
  if (scheduled) return;
  scheduled = true;
  setImmediate(step);
}

// The sheet to write of batch id if its turn has come, else undefined.
function turnFor(id) {
  if (turns.has(id)) return turns.get(id);
  if (turnFd !== null && sheet !== null && turnOf(turnFd) === id) return sheet;
  return undefined;
}

// Whether the first batch kept is the next to be written, or may be.
function nextInLine() {
  if (turnFd === null) return true;
  const [first] = kept.keys();
  return first - turnOf(turnFd) <= 1;
}

// Writes a batch's segments of the sheet and passes the turn on; returns
// the error of a failed write.
function write(id, segments, written) {
  turns.delete(id);
  kept.delete(id);
  try {
    for (const s of segments) if (s.sheet === written) writeChunks(OUTPUT_FD, s.chunks);
    if (turnFd !== null) passTurn(turnFd, id + 1);
  } catch (err) {
    done = true;
    return { code: err.code, message: err.message };
  }
  return null;
}

function wrote(id, error) {
  return error === null ? { wrote: id } : { wrote: id, error };
}

// Writes the kept output whose turn has come.
function writeKept() {
  for (const [id, segments] of kept) {
    const written = turnFor(id);
    if (written === undefined || done) return;
    sendSync(1, wrote(id, write(id, segments, written)));
  }
}

// The answer to a batch read whole.
function answer({ id, hold, result }) {
  const written = hold && kept.size === 0 ? turnFor(id) : undefined;
  const keep = hold && (written !== undefined || result.segments.reduce((n, s) => n + new Utf8(s.chunks).size, 0) >= KEEP_BYTES);
  const out = { id, result: { ...result, segments: result.segments.map((s) => ({
    sheet: s.sheet,
    chunks: keep ? null : new Utf8(s.chunks, true),
    // The documents a segment holds are named only where a CSV written
    // to one stream may turn its rows away.
    files: format === 'csv' ? s.files : [],
  })) } };
  if (!keep) return out;
  if (written === undefined) {
    kept.set(id, result.segments);
    return { ...out, kept: true };
  }
  const error = write(id, result.segments, written);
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

// Reads files until there is nothing to read, or kept output waits and the
// event loop is to have a turn.
function step() {
  scheduled = false;
  const started = performance.now();
  while (!done) {
    if (kept.size > 0) writeKept();
    if (current === null) {
      if (queue.length === 0) break;
      const { id, tasks, hold } = queue.shift();
      current = { id, tasks: unpackTasks(tasks), hold: hold === true, at: 0, result: emptyResult() };
    }
    if (current.at === current.tasks.length) {
      send(current);
      current = null;
      continue;
    }
    if (kept.size > 0 && heavy && nextInLine()) break;
    if (kept.size > 0 && performance.now() - started >= HEAVY_MS) {
      schedule();
      return;
    }
    const t0 = performance.now();
    addParsed(current.result, parseFile(current.tasks[current.at++], format), format);
    heavy = performance.now() - t0 >= HEAVY_MS;
  }
  // Kept output waits for its turn: the turn file is looked at again soon.
  if (kept.size > 0 && !done && turnFd !== null && !polling) {
    polling = true;
    setTimeout(() => {
      polling = false;
      schedule();
    }, POLL_MS);
  }
}

serve((message) => {
  if (message.stop) {
    done = true;
    return { stopped: true };
  }
  if (message.sheet != null) sheet = message.sheet;
  if (message.write === undefined) {
    queue.push(message);
    schedule();
    return undefined;
  }
  const id = message.write;
  schedule();
  if (kept.has(id)) return done ? undefined : wrote(id, write(id, kept.get(id), message.sheet));
  // A turn for a batch still to be read; one for a batch already written
  // (its turn came through the turn file) is passed over.
  if ((current !== null && current.id === id) || queue.some((b) => b.id === id)) turns.set(id, message.sheet);
  return undefined;
});
