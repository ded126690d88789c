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

function writeAll(fd, bytes) {
  for (let at = 0; at < bytes.length;) {
    try {
      at += fs.writeSync(fd, bytes, at, bytes.length - at);
    } catch (err) {
      if (err.code !== 'EAGAIN') throw err;
      Atomics.wait(pause, 0, 0, PAUSE_MS);
    }
  }
}

// Small pieces (a record's head, its JSON, its end) are joined into writes
// of up to JOIN_BYTES; a larger piece is written as it is.
const JOIN_BYTES = 1 << 20;

/** Writes chunks (strings and bytes) to fd, in order, each whole. */
function writeChunks(fd, chunks) {
  let joined = [];
  let size = 0;
  const flush = () => {
    if (size > 0) writeAll(fd, joined.length === 1 ? joined[0] : Buffer.concat(joined, size));
    joined = [];
    size = 0;
  };
  for (const c of chunks) {
    if (c.length === 0) continue;
    const bytes = typeof c === 'string' ? Buffer.from(c) : c;
    if (bytes.length >= JOIN_BYTES) {
      flush();
      writeAll(fd, bytes);
      continue;
    }
    joined.push(bytes);
    size += bytes.length;
    if (size >= JOIN_BYTES) flush();
  }
  flush();
}

module.exports = { writeChunks };
