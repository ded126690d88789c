'use strict';
// Writes output to a file descriptor synchronously, whole: the command and
// its workers share one descriptor for the output, and each writes only
// when it is its turn, so a write must be finished before the turn passes.

const fs = require('node:fs');

// A descriptor can be non-blocking (O_NONBLOCK belongs to the open file
// description, which whoever gave it to us may have set): then a full pipe
// answers EAGAIN, and the write is tried again after a pause.
const PAUSE_MS = 1;
const pause = new Int32Array(new SharedArrayBuffer(4));
// At most this many buffers go to one writev (the usual IOV_MAX).
const IOV_MAX = 1024;

/** Writes chunks (strings and bytes) to fd, in order, each whole. */
function writeChunks(fd, chunks) {
  const buffers = [];
  for (const c of chunks) if (c.length > 0) buffers.push(typeof c === 'string' ? Buffer.from(c) : c);
  for (let i = 0; i < buffers.length;) {
    let n;
    try {
      n = fs.writevSync(fd, i === 0 && buffers.length <= IOV_MAX ? buffers : buffers.slice(i, i + IOV_MAX));
    } catch (err) {
      if (err.code !== 'EAGAIN') throw err;
      Atomics.wait(pause, 0, 0, PAUSE_MS);
      continue;
    }
    // A write can take less than it was given: go on from there.
    while (n > 0 && n >= buffers[i].length) n -= buffers[i++].length;
    if (n > 0) buffers[i] = buffers[i].subarray(n);
  }
}

module.exports = { writeChunks };
