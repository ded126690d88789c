'use strict';
// Whose turn it is to write output, shared by the command and its workers
// without a message: the size of a temporary file that all of them hold
// open (and that no name reaches) is the number of batches whose output has
// been written. The worker of the next batch sees its turn with one fstat
// between two files; a message through the command costs it two wake-ups,
// which take milliseconds once the workers keep every core busy. The size
// is read and set whole (an ftruncate), never seen half-written.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const crypto = require('node:crypto');

/** A new turn file's descriptor, at turn 0; null where none can be made. */
function openTurns() {
  const file = path.join(os.tmpdir(), `edgar-xml-turns-${process.pid}-${crypto.randomBytes(6).toString('hex')}`);
  let fd;
  try {
    fd = fs.openSync(file, 'wx+', 0o600);
  } catch {
    return null;
  }
  try {
    fs.unlinkSync(file);
    return fd;
  } catch {
    // Where an open file cannot be unlinked, messages alone pass the turn.
    fs.closeSync(fd);
    try { fs.unlinkSync(file); } catch { /* left to the system's cleaning */ }
    return null;
  }
}

/** The batch whose output is to be written next. */
function turnOf(fd) {
  return fs.fstatSync(fd).size;
}

/** Passes the turn to batch `next`, once every batch before it is written. */
function passTurn(fd, next) {
  fs.ftruncateSync(fd, next);
}

module.exports = { openTurns, turnOf, passTurn };
