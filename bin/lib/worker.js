'use strict';
// Worker process of the parse pool (`node worker.js FORMAT`): answers each
// { id, tasks, hold?, sheet? } message (tasks as batch.js packTasks() makes
// them) with { id, result }. Without `hold`, each segment's output comes
// with the answer as bytes, for the command to write. With `hold`, the
// worker writes the output itself, to fd 3 (shared with the command and the
// other workers), when it is the batch's turn, and only the segments of the
// sheet written (`sheet`, or that of { write: id, sheet }): the answer says
// `written` when the turn had come as the batch was done; otherwise the
// output is `kept` (its segments say only their sheet), the worker goes on
// with its next batch, and { wrote: id } follows the write. The turn is
// that of the turn file (fd 4, turns.js), looked at between files, or one
// the command gives with { write: id, sheet }. An answer or { wrote }
// carries `error` when a write failed; after that the worker writes no
// more, and passes no turn on. { stop } ends the writing: the answer
// { stopped } comes after every { wrote }. Processes rather than threads of
// one process: threads that allocate and free heaps of many megabytes
// contend in the kernel for the address space they share.

const { sendSync, serve, Utf8 } = require('./frames');
const { addParsed, emptyResult, unpackTasks } = require('./batch');
const { parseFile } = require('./parse-file');
const { writeChunks } = require('./write-fd');
const { turnOf, passTurn, isOpen } = require('./turns');

const OUTPUT_FD = 3;
const TURN_FD = 4;
// While output is kept, the event loop gets a turn at least this often, so
// that a stop or a turn given by message is seen; after a file that took
// this long, none is started until the kept output is written, so that a
// turn never waits behind a large document.
const HEAVY_MS = 4;
// A worker that waits for its turn with nothing else to read looks at the
// turn file every POLL_MS; once its batch is the next to be written, it
// waits for the turn in sleeps of NEAR_MS, giving the event loop a turn
// every POLL_MS: the next batch's turn should not wait for a timer.
const POLL_MS = 1;
const KEEP_BYTES = Number(process.env.KEEP ?? (1 << 18));
const NEAR_MS = 0.05;
const NEAR_BATCHES = Number(process.env.NEAR || 8);
const nap = new Int32Array(new SharedArrayBuffer(4));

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
const EV = [];
if (process.env.GANTT) process.on('exit', () => require('fs').writeFileSync(process.env.GANTT + '.' + process.pid, JSON.stringify(EV)));
const ST = { heavy: 0, yields: 0, empty: 0, spin: 0, step: 0, steps: 0, idleKept: 0, idleEmpty: 0, parse: 0, files: 0, first: null, last: 0 };
if (process.env.PROF) process.on('exit', () => process.stderr.write(`worker ${process.pid}: files ${ST.files} parse ${(ST.parse).toFixed(0)} ms (${(ST.parse*1000/ST.files).toFixed(1)} us/file) span ${(ST.last-ST.first).toFixed(0)} ms step ${ST.step.toFixed(0)} (${ST.steps}) spin ${ST.spin.toFixed(0)} heavy ${ST.heavy} yields ${ST.yields} empty ${ST.empty} cpu ${JSON.stringify(process.cpuUsage())}\n`));
const turnFd = isOpen(TURN_FD) ? TURN_FD : null;
const queue = []; // batches to read, in order
const kept = new Map(); // batch id -> segments kept, not yet written, in batch order
const turns = new Map(); // batch id -> sheet to write, for turns given before the batch was done
let sheet = null; // the sheet written, once known
let current = null; // the batch being read: { id, tasks, hold, at, result }
let scheduled = false;
let polling = null;
let heavy = false;
let done = false; // stopped, or a write failed
let lastTurn = performance.now(); // when the event loop last had a turn

function schedule() {
  if (scheduled) return;
  scheduled = true;
  setImmediate(step);
}

// Whether batch id's output may be written now, and of which sheet.
function turnFor(id) {
  if (turns.has(id)) return turns.get(id);
  if (turnFd !== null && sheet !== null && turnOf(turnFd) === id) return sheet;
  return undefined;
}

// Writes a batch's segments of the sheet and passes the turn on; the error
// of a failed write (the turn then stays, and nothing more is written).
function write(id, segments, written) {
  turns.delete(id);
  try {
    for (const s of segments) if (s.sheet === written) writeChunks(OUTPUT_FD, s.chunks);
    if (turnFd !== null) passTurn(turnFd, id + 1);
  } catch (err) {
    done = true;
    return { code: err.code, message: err.message };
  }
  return null;
}

// Writes the kept output whose turn has come.
function writeKept() {
  for (const [id, segments] of kept) {
    const written = turnFor(id);
    if (written === undefined) return;
    kept.delete(id);
    const error = write(id, segments, written);
    sendSync(1, error === null ? { wrote: id } : { wrote: id, error });
    if (done) return;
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

// Reads files until the event loop is to have a turn: when there is
// nothing to read, or kept output waits and a while has gone by.
function step() { const a = performance.now(); try { step1(); } finally { ST.step += performance.now() - a; ST.steps++; } }
function step1() {
  scheduled = false;
  lastTurn = performance.now();
  for (;;) {
    if (done) return;
    if (kept.size > 0) writeKept();
    if (current === null) {
      if (queue.length === 0) { if (kept.size > 0) ST.empty++; break; }
      const { id, tasks, hold } = queue.shift();
      current = { id, tasks: unpackTasks(tasks), hold: hold === true, at: 0, result: emptyResult() };
    }
    if (current.at === current.tasks.length) {
      sendSync(1, answer(current));
      current = null;
      continue;
    }
    if (kept.size > 0 && (heavy || performance.now() - lastTurn >= HEAVY_MS)) { if (heavy) ST.heavy++; else ST.yields++;
      if (!heavy) schedule();
      break;
    }
    const t0 = performance.now();
    EV.push(t0 + performance.timeOrigin);
    const parsed = parseFile(current.tasks[current.at++], format);
    addParsed(current.result, parsed, format);
    const t1 = performance.now();
    EV.push(t1 + performance.timeOrigin);
    heavy = process.env.HB ? parsed.bytes >= Number(process.env.HB) : t1 - t0 >= HEAVY_MS;
    ST.parse += t1 - t0; ST.files++; ST.first ??= t0; ST.last = t1;
  }
  if (kept.size === 0 || done || turnFd === null || scheduled) return;
  const [next] = kept.keys();
  const ahead = next - turnOf(turnFd);
  if (sheet !== null && ahead <= NEAR_BATCHES) {
    const until = performance.now() + POLL_MS;
    const ts = performance.now();
    while (turnOf(turnFd) !== next && performance.now() < until) Atomics.wait(nap, 0, 0, NEAR_MS * ahead);
    ST.spin += performance.now() - ts;
    schedule();
    return;
  }
  // Kept output waits for its turn: the turn file is looked at again soon.
  if (polling === null) {
    polling = setTimeout(() => {
      polling = null;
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
  if (kept.has(id)) {
    if (done) return undefined;
    const error = write(id, kept.get(id), message.sheet);
    kept.delete(id);
    return error === null ? { wrote: id } : { wrote: id, error };
  }
  // A turn for a batch still to be done; one for a batch already written
  // (its turn came through the turn file) is passed over.
  if ((current !== null && current.id === id) || queue.some((b) => b.id === id)) turns.set(id, message.sheet);
  return undefined;
});
