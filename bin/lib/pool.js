'use strict';
// Runs tasks in a pool of worker threads and hands the results back in task
// order. At most `window` tasks are out (sent, or done but not yet handed
// back), which bounds the memory that a slow file at the head can pin.

const path = require('node:path');
const { Worker } = require('node:worker_threads');
const { formatRecord } = require('./parse-file');

const WORKER = path.join(__dirname, 'worker.js');

/**
 * count: number of tasks; taskAt(i): the i-th task; deliver(result) is
 *   called in task order and may return a promise (the pool waits for it);
 * size: number of workers; window: tasks out at once; mode: for parse-file;
 * worker: the worker script (the parse worker unless given).
 * Resolves when every result has been delivered; rejects on a fatal error.
 */
function runPool({ count, taskAt, deliver, size, window, mode, worker = WORKER }) {
  return new Promise((resolve, reject) => {
    const workers = [];
    const idle = [];
    const done = new Map();
    const running = new Map(); // worker -> task id
    let sent = 0;
    let delivered = 0;
    let flushing = false;
    let finished = false;

    function finish(err) {
      if (finished) return;
      finished = true;
      for (const w of workers) w.terminate();
      if (err) reject(err);
      else resolve();
    }

    function fill() {
      while (!finished && idle.length > 0 && sent < count && sent - delivered < window) {
        const w = idle.pop();
        const id = sent++;
        running.set(w, id);
        w.postMessage({ id, task: taskAt(id) });
      }
    }

    async function flush() {
      if (flushing) return;
      flushing = true;
      try {
        while (!finished && done.has(delivered)) {
          const result = done.get(delivered);
          done.delete(delivered);
          delivered += 1;
          const wait = deliver(result);
          if (wait) await wait;
          fill();
        }
      } catch (err) {
        finish(err);
      } finally {
        flushing = false;
      }
      if (delivered === count) finish();
    }

    function spawn() {
      const w = new Worker(worker, { workerData: { mode } });
      workers.push(w);
      w.on('message', (msg) => {
        if (msg.fatal) return finish(new Error(msg.fatal));
        running.delete(w);
        done.set(msg.id, msg.result);
        idle.push(w);
        fill();
        flush();
      });
      // A worker that dies takes only its own task down; a fresh one
      // replaces it.
      w.on('error', (err) => lost(w, err));
      w.on('exit', (code) => {
        if (!finished && code !== 0) lost(w, new Error(`worker stopped with exit code ${code}`));
      });
      idle.push(w);
    }

    function lost(w, err) {
      if (finished || !workers.includes(w)) return;
      workers.splice(workers.indexOf(w), 1);
      const i = idle.indexOf(w);
      if (i >= 0) idle.splice(i, 1);
      if (running.has(w)) {
        const id = running.get(w);
        running.delete(w);
        const { file } = taskAt(id);
        const error = { code: 'WorkerFailed', message: err && err.message ? err.message : String(err) };
        done.set(id, { file, kind: null, bytes: 0, error, chunk: formatRecord(mode, file, null, null, error) });
      }
      spawn();
      fill();
      flush();
    }

    if (count === 0) return resolve();
    for (let i = 0; i < Math.min(size, count); i++) spawn();
    fill();
  });
}

module.exports = { runPool };
