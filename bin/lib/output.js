'use strict';
// Where the output goes: one stream (standard output or a file), which
// takes JSON Lines or a single CSV sheet, or a directory with one CSV file
// per sheet. Standard output and a file are written as a descriptor,
// synchronously, so that the worker processes can write to the same
// descriptor in their turn. A write to a stream waits for it to drain once
// more than BUFFERED_BYTES are queued, so that memory holds at most that
// and one batch of output. (Waiting at the stream's own mark, 16 KiB, would
// make a file written through the thread pool take one batch per round
// trip, and the workers wait on it.)

const fs = require('node:fs');
const path = require('node:path');
const { csvHeader } = require('./csv');
const { DESCRIPTIONS } = require('./kinds');
const { writeChunks } = require('./write-fd');

const BUFFERED_BYTES = 8 << 20;
const EMPTY = Buffer.alloc(0);

function once(emitter, event) {
  return new Promise((resolve, reject) => {
    const onError = (err) => { emitter.off(event, onEvent); reject(err); };
    const onEvent = () => { emitter.off('error', onError); resolve(); };
    emitter.once(event, onEvent);
    emitter.once('error', onError);
  });
}

class Sink {
  constructor() {
    this.error = null; // the first write error
    this.streams = [];
    this.draining = new Map(); // stream -> promise of its 'drain'
    this.fd = null; // the descriptor written instead of a stream
  }

  watch(stream) {
    this.streams.push(stream);
    stream.on('error', (err) => { this.error = this.error || err; });
    return stream;
  }

  // Writes chunks (strings and bytes) as one write where the stream can;
  // returns a promise when the stream holds too much.
  put(stream, chunks) {
    if (this.error) throw this.error;
    if (this.fd !== null) {
      try {
        writeChunks(this.fd, chunks);
      } catch (err) {
        this.error = err;
        throw err;
      }
      return null;
    }
    const data = chunks.filter((c) => c.length > 0);
    if (data.length === 0) return null;
    if (data.length > 1) stream.cork();
    let room = true;
    for (const c of data) room = stream.write(c) && room;
    if (data.length > 1) stream.uncork();
    if (room || stream.writableLength <= BUFFERED_BYTES) return null;
    let wait = this.draining.get(stream);
    if (wait === undefined) {
      wait = once(stream, 'drain').finally(() => this.draining.delete(stream));
      this.draining.set(stream, wait);
    }
    return wait;
  }

  // Flushes and closes what this sink opened; standard output stays open.
  async finish(stdout) {
    if (this.fd !== null && this.closeFd) {
      try {
        fs.closeSync(this.fd);
      } catch (err) {
        this.error = this.error || err;
      }
    }
    for (const s of this.streams) {
      if (this.error) break;
      try {
        if (s === stdout) {
          // The callback of an empty write comes once every write before it
          // is done; 'drain' comes only after a write that found the buffer
          // full, and waiting for it otherwise never ends (the run would
          // end as the event loop empties, with exit code 0).
          if (s.writableLength > 0) await new Promise((resolve, reject) => s.write(EMPTY, (err) => (err ? reject(err) : resolve())));
        } else {
          s.end();
          await once(s, 'finish');
        }
      } catch (err) {
        this.error = this.error || err;
      }
    }
  }
}

/**
 * One stream, or a descriptor given as { fd, close } (close: whether
 * finish() closes it). For CSV, the sheet is the one of `kind`, or of the
 * first document that parses; rows of another sheet are reported through
 * mismatch(file, message) instead.
 */
class StreamSink extends Sink {
  constructor(target, { csv, kind, mismatch }) {
    super();
    if (typeof target.fd === 'number' && typeof target.write !== 'function') {
      this.fd = target.fd;
      this.closeFd = target.close;
      this.stream = null;
    } else {
      this.stream = this.watch(target);
    }
    this.csv = csv;
    this.sheet = null;
    this.mismatch = mismatch;
    if (csv && kind !== null) this.choose(kind);
  }

  choose(sheet) {
    this.sheet = sheet;
    return this.put(this.stream, [csvHeader(sheet)]);
  }

  /** The sheet whose segments are written: 'jsonl', or the CSV's once chosen. */
  get written() {
    return this.csv ? this.sheet : 'jsonl';
  }

  // Whether a segment is written: the first chooses the CSV's sheet, one
  // of another sheet is reported.
  admit(segment) {
    if (!this.csv) return true;
    if (this.sheet === null) this.choose(segment.sheet);
    if (segment.sheet === this.sheet) return true;
    for (const file of segment.files) {
      this.mismatch(file, `this is ${DESCRIPTIONS[segment.sheet]}, while the CSV holds the sheet of ` +
        `${DESCRIPTIONS[this.sheet]}s (--output DIRECTORY writes every sheet)`);
    }
    return false;
  }

  write(segment) {
    return this.admit(segment) ? this.put(this.stream, segment.chunks) : null;
  }
}

/** A directory of CSV files, one per sheet, each made at its first row. */
class DirectorySink extends Sink {
  constructor(dir, { kind }) {
    super();
    this.dir = dir;
    this.files = new Map();
    if (kind !== null) this.fileFor(kind);
  }

  fileFor(sheet) {
    let s = this.files.get(sheet);
    if (s === undefined) {
      s = this.watch(fs.createWriteStream(path.join(this.dir, `${sheet}.csv`)));
      this.files.set(sheet, s);
      s.write(csvHeader(sheet));
    }
    return s;
  }

  write(segment) {
    return this.put(this.fileFor(segment.sheet), segment.chunks);
  }
}

/** Whether --output names a directory: one that exists, or a name ending in a separator. */
function isDirectoryOutput(output) {
  if (output.endsWith('/') || output.endsWith(path.sep)) return true;
  try {
    return fs.statSync(output).isDirectory();
  } catch {
    return false;
  }
}

module.exports = { StreamSink, DirectorySink, isDirectoryOutput, once };
