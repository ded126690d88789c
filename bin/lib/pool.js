'use strict';
// Runs batches of tasks in a pool of worker processes and hands the results
// back in batch order. Each worker holds up to two batches, so that it
// starts the next as soon as it answers one; at most `window` batches are
// out (sent, or done but not yet handed back), which bounds the memory that
// a slow batch at the head can pin. While the workers start (tens of
// milliseconds each, more on a busy machine), the main thread reads batches
// itself, when given a way to, until the first worker is ready.
//
// Given an output descriptor, the workers write batches' output themselves,
// one batch at a time, in batch order, and say so ("written", "wrote"). A
// worker that is done with a batch before its turn keeps the output and goes
// on with its next batch, unless the output is small: then it comes back as
// bytes. The turn passes from worker to worker through the turn file
// (turns.js), and the worker of the next batch to be written is also told so
// ("write"), which wakes it if it waits with nothing to read. The main thread
// writes the batches that come back as bytes, those it reads itself and
// those read again after a worker was lost, and passes the turn on after
// each.

const fs = require('node:fs');
const path = require('node:path');
const { spawn: spawnProcess } = require('node:child_process');
const { frame, FrameReader } = require('./frames');
const { openTurns, passTurn } = require('./turns');

const WORKER = path.join(__dirname, 'worker.js');
const PER_WORKER = 2;
// The last argument of a worker given the turn file, as its fd 4.
const TURN_FILE = '--turn-file';

// The options of this Node.js process that its workers run with too; not
// those of a debugger, whose port one process holds.
const EXEC_ARGV = process.execArgv.filter((a) => !/^--(?:inspect|debug)/.test(a));

/**
 * next(): resolves to the next batch (an array of tasks) or null at the end;
 * deliver(result) is called in batch order and may return a promise (the
 * pool waits for it); failed(tasks, error): the result of a batch that a
 * lost worker could not finish; merge(results): one result for the results
 * of a batch's parts; size: number of workers; window: batches out at once;
 * worker: the worker script, run as `node WORKER ...args`, which answers
 * each { id, tasks } (tasks as pack() makes them) with { id, result }
 * (frames.js serve()) once it has reported { ready }, or reports { fatal };
 * inline(tasks, only): the result of a batch read on the main thread until
 * a worker is ready, or null to leave the batch to a worker, which `only`
 * (no worker left) forbids (none when not given); pack(tasks): the form in
 * which a batch's tasks are sent (as they are when not given); output: null,
 * or { fd, sheet(), write(result) } to have the workers write output to fd
 * (their fd 3; the turn file is their fd 4, and their last argument
 * --turn-file): batches are sent with `hold` and the sheet (sheet(): the
 * sheet whose segments are written, null while unknown, then asked after
 * the batch's delivery); the worker of the next batch to be written gets
 * { write: id, sheet }; a worker answers a batch { id, result, written }
 * when it wrote it, { id, result, kept } and later { wrote: id }, or
 * { id, result } with the bytes (any of them with `error` when a write
 * failed), and { stop } with { stopped } once it writes no more;
 * write(result) writes the output of a delivered result read again after
 * its worker was lost.
 * Returns { done, stop }: done resolves when every result has been
 * delivered or the pool was stopped, and rejects on a fatal error; stop()
 * ends the run after the deliveries and writes under way.
 */
function startPool({ next, deliver, failed, merge, size, window, args = [], worker = WORKER, inline = null, pack = null, output = null }) {
  let stop;
  const done = new Promise((resolve, reject) => {
    const workers = [];
    const held = new Map(); // worker -> batches it holds
    const ready = new Set(); // workers that have loaded the module
    const retry = []; // parts of batches whose worker was lost
    const results = new Map(); // batch id -> result, done but not delivered
    const out = new Map(); // batch id -> batch, from sent to delivered
    let sent = 0;
    let delivered = 0;
    let exhausted = false;
    let pulling = false;
    let flushing = false;
    let finished = false;
    let stopping = false;
    let writing = null; // once stopped: the workers that may still write
    const turnFd = output === null ? null : openTurns();

    // Workers end with the pool, and with this process however it ends.
    const end = () => {
      for (const w of workers) w.kill('SIGKILL');
    };
    process.on('exit', end);

    function finish(err) {
      if (finished) return;
      finished = true;
      end();
      process.off('exit', end);
      if (turnFd !== null) fs.closeSync(turnFd);
      if (err) reject(err);
      else resolve();
    }
    stop = () => {
      if (stopping) return;
      stopping = true;
      if (output !== null) {
        writing = new Set(workers);
        for (const w of workers) w.stdin.write(frame({ stop: true }));
      }
      settle();
    };

    // A stopped pool ends once no worker may be writing, what they wrote
    // delivered.
    function settle() {
      if (finished || flushing) return;
      if (writing === null || writing.size === 0) finish();
    }

    // The worker with the most room; a task tried again after a loss runs
    // alone in its worker, so that it takes no other task down with it. A
    // worker still starting holds one batch, or none while the main thread
    // reads batches itself: under load workers start up to a few hundred
    // milliseconds apart, and a batch is better left to whoever is ready
    // first (in a short run, the main thread alone).
    const starting = inline === null ? 1 : 0;
    function freeWorker(alone) {
      let best = null;
      for (const w of workers) {
        const list = held.get(w);
        const n = list.length;
        if (alone ? n > 0 : n >= (ready.has(w) ? PER_WORKER : starting) || list.some((b) => b.parent)) continue;
        if (best === null || n < held.get(best).length) best = w;
      }
      return best;
    }

    function send(w, batch) {
      held.get(w).push(batch);
      batch.worker = w;
      const tasks = pack === null ? batch.tasks : pack(batch.tasks);
      w.stdin.write(frame(batch.hold ? { id: batch.tag, tasks, hold: true, sheet: output.sheet() } : { id: batch.tag, tasks }));
      grant();
    }

    // Tells the worker of the next batch to be written that it may write it,
    // as soon as the sheet to write is known (before the batch is delivered,
    // often before it is read: the worker then writes it as it finishes).
    function grant() {
      const head = out.get(delivered);
      if (stopping || head === undefined || !head.hold || head.granted || head.worker === undefined) return;
      const sheet = output.sheet();
      if (sheet === null && !head.delivered) return;
      head.granted = true;
      head.worker.stdin.write(frame({ write: head.tag, sheet }));
    }

    // Marks a batch written by its worker (err: why it could not be).
    function wrote(batch, err) {
      batch.hold = false;
      batch.written = true;
      if (batch.onWritten) batch.onWritten(err);
      else if (err) finish(err);
    }

    async function fill() {
      if (pulling) return;
      pulling = true;
      try {
        for (;;) {
          if (finished || stopping) return;
          if (retry.length > 0 && workers.length === 0) {
            const batch = retry.shift();
            complete(batch, inline(batch.tasks, true));
            await new Promise((resolve) => setImmediate(resolve));
            continue;
          }
          if (retry.length > 0) {
            const w = freeWorker(true);
            if (w === null) return;
            send(w, retry.shift());
            continue;
          }
          const target = freeWorker(false);
          // Every worker holds its fill: the main thread helps until the
          // first of them has started.
          const helping = target === null && inline !== null && ready.size === 0;
          if (target === null && !helping) return;
          if (exhausted || sent - delivered >= window) return;
          const tasks = await next();
          if (finished) return;
          if (tasks === null) {
            exhausted = true;
            if (delivered === sent) finish();
            return;
          }
          const id = sent++;
          const batch = { id, tag: id, tasks, hold: false };
          out.set(id, batch);
          const to = freeWorker(false);
          const result = to === null && helping ? inline(tasks, workers.length === 0) : null;
          if (result !== null) {
            complete(batch, result);
            // Let the workers' messages in before the next one.
            await new Promise((resolve) => setImmediate(resolve));
          } else if (to !== null) {
            batch.hold = output !== null;
            send(to, batch);
          } else {
            batch.hold = output !== null;
            retry.unshift(batch);
          }
        }
      } catch (err) {
        finish(err);
      } finally {
        pulling = false;
      }
    }

    function complete(batch, result) {
      if (batch.parent) {
        const p = batch.parent;
        p.parts[batch.index] = result;
        if (--p.pending === 0) complete(p, merge(p.parts));
        return;
      }
      if (batch.rewrite) return batch.rewrite(result);
      results.set(batch.id, result);
      flush();
    }

    // Waits for the worker that holds a delivered batch's output to write it.
    function written(batch) {
      return new Promise((resolve, reject) => {
        batch.onWritten = (err) => (err ? reject(err) : resolve());
        grant();
      });
    }

    async function flush() {
      if (flushing) return;
      flushing = true;
      try {
        // Once stopped, only a batch that its worker has written is still
        // delivered, so that the counts hold what was written.
        while (!finished && results.has(delivered) && (!stopping || out.get(delivered).written)) {
          const result = results.get(delivered);
          const batch = out.get(delivered);
          batch.delivered = true;
          // A batch that no worker writes is written here, as it is delivered.
          const here = !batch.hold && !batch.written;
          const wait = deliver(result);
          const write = batch.hold ? written(batch) : null;
          if (wait) await wait;
          if (write) await write;
          if (here && turnFd !== null) passTurn(turnFd, delivered + 1);
          results.delete(delivered);
          out.delete(delivered);
          delivered += 1;
          grant();
        }
      } catch (err) {
        finish(err);
      } finally {
        flushing = false;
      }
      if (stopping) settle();
      else if (exhausted && delivered === sent) finish();
      else fill();
    }

    let unstartable = false; // no worker process can be started here
    function spawn() {
      if (finished || unstartable) return;
      const stdio = ['pipe', 'pipe', 'inherit'];
      if (output !== null) stdio.push(output.fd);
      if (turnFd !== null) stdio.push(turnFd);
      const w = spawnProcess(process.execPath, [...EXEC_ARGV, worker, ...args, ...(turnFd === null ? [] : [TURN_FILE])], { stdio });
      workers.push(w);
      held.set(w, []);
      const reader = new FrameReader();
      w.stdout.on('data', (chunk) => {
        for (const msg of reader.push(chunk)) {
          if (finished || !held.has(w)) return;
          if (msg.fatal) return finish(new Error(msg.fatal));
          if (msg.ready) {
            ready.add(w);
            fill();
            continue;
          }
          if (msg.stopped) {
            writing.delete(w);
            flush();
            continue;
          }
          const error = msg.error && Object.assign(new Error(msg.error.message), { code: msg.error.code });
          if (msg.wrote !== undefined) {
            wrote(out.get(msg.wrote), error);
            if (stopping) flush();
            continue;
          }
          const list = held.get(w);
          const batch = list.find((b) => b.tag === msg.id);
          list.splice(list.indexOf(batch), 1);
          if (msg.written) wrote(batch, error);
          else if (!msg.kept) batch.hold = false; // its bytes came with it
          complete(batch, msg.result);
          fill();
        }
      });
      // A worker that has gone reads no more.
      w.stdin.on('error', () => {});
      // A worker that dies takes only its own batches down: a batch of
      // several tasks is tried again one task at a time, so that only the
      // task that stops a worker fails. One that cannot even start is not
      // started again and again: with none started yet, the main thread
      // reads every batch itself (where the system will not start this
      // Node.js as a program of its own), or else the run ends.
      const gone = (err) => {
        if (finished || !held.has(w)) return;
        if (ready.has(w) || stopping) return lost(w, err);
        if (ready.size > 0 || inline === null) return finish(new Error(`a worker process could not start: ${err.message}`));
        unstartable = true;
        retry.push(...held.get(w));
        held.delete(w);
        workers.splice(workers.indexOf(w), 1);
        fill();
      };
      w.on('error', gone);
      // 'close' comes after the last of its output has been read.
      w.on('close', (code, signal) => gone(new Error(`worker stopped ${signal ? `by ${signal}` : `with exit code ${code}`}`)));
    }

    let retries = 0;
    function lost(w, err) {
      if (finished || !held.has(w)) return;
      if (stopping) {
        if (writing !== null) writing.delete(w);
        held.delete(w);
        return flush();
      }
      const batches = held.get(w);
      held.delete(w);
      ready.delete(w);
      workers.splice(workers.indexOf(w), 1);
      const error = { code: 'WorkerFailed', message: err && err.message ? err.message : String(err) };
      // The output it kept of batches it had answered is read again, by a
      // worker that sends it back: a delivered batch's is written here.
      for (const b of out.values()) {
        if (b.worker !== w || !b.hold) continue;
        b.hold = false;
        if (batches.includes(b)) continue; // not answered: tried again below
        if (b.delivered) {
          retry.push({ tag: `r${retries++}`, tasks: b.tasks, rewrite: (result) => {
            output.write(result);
            if (turnFd !== null) passTurn(turnFd, b.id + 1);
            b.onWritten();
          } });
        } else {
          results.delete(b.id);
          retry.push({ tag: `r${retries++}`, id: b.id, tasks: b.tasks });
        }
      }
      for (const b of batches) {
        if (b.tasks.length === 1) {
          complete(b, failed(b.tasks, error));
          continue;
        }
        b.parts = new Array(b.tasks.length);
        b.pending = b.tasks.length;
        b.tasks.forEach((task, index) => retry.push({ tag: `r${retries++}`, parent: b, index, tasks: [task] }));
      }
      spawn();
      fill();
    }

    for (let i = 0; i < size; i++) spawn();
    fill();
  });
  return { done, stop };
}

module.exports = { startPool };
