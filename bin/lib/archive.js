'use strict';
// Tar archives (plain or gzipped), read as a stream: each member is held in
// memory only while it waits for a worker, never written to disk.

const fs = require('node:fs');
const { Readable } = require('node:stream');
const zlib = require('node:zlib');
const { isGzip, isTar } = require('./content');
const { tooLarge, MAX_BYTES } = require('./failure');

const PEEK_BYTES = 64 * 1024;

// The first bytes of a file; none when it cannot be read (reading it in
// full reports why), nor for a FIFO or a device: opening a FIFO waits for
// its writer, and reading it would take the bytes from the real read.
function head(file, n) {
  let fd;
  try {
    if (!fs.statSync(file).isFile()) return Buffer.alloc(0);
    fd = fs.openSync(file, 'r');
    const bytes = Buffer.alloc(n);
    return bytes.subarray(0, fs.readSync(fd, bytes, 0, n, 0));
  } catch {
    return Buffer.alloc(0);
  } finally {
    if (fd !== undefined) fs.closeSync(fd);
  }
}

/**
 * The first bytes of a stream (at least PEEK_BYTES unless it ends first),
 * and what follows: { head, readAll() (every byte), stream() (every byte,
 * as a stream) }. A stream that fails before its first bytes (one that
 * cannot be opened) gives no head, and its error to readAll() and stream().
 */
async function peek(stream) {
  const chunks = [];
  let size = 0;
  const it = stream[Symbol.asyncIterator]();
  let ended = false;
  let failed = null;
  try {
    while (size < PEEK_BYTES) {
      const { value, done } = await it.next();
      if (done) {
        ended = true;
        break;
      }
      chunks.push(value);
      size += value.length;
    }
  } catch (err) {
    failed = err;
  }
  const head = Buffer.concat(chunks);
  async function* rest() {
    if (failed !== null) throw failed;
    yield head;
    if (!ended) for (let r = await it.next(); !r.done; r = await it.next()) yield r.value;
  }
  return {
    head,
    // Throws FileTooLarge past the most bytes a document may have.
    readAll: async () => {
      const all = [];
      let total = 0;
      for await (const c of rest()) {
        total += c.length;
        if (total > MAX_BYTES) throw tooLarge(`more than ${MAX_BYTES}`);
        all.push(c);
      }
      return Buffer.concat(all);
    },
    stream: () => Readable.from(rest(), { objectMode: false }),
  };
}

/**
 * Whether the file (or the bytes) is a tar archive, gzipped or not, judged
 * from its first bytes.
 */
function isArchive(pathOrBytes) {
  let start = typeof pathOrBytes === 'string' ? head(pathOrBytes, PEEK_BYTES) : pathOrBytes.subarray(0, PEEK_BYTES);
  if (isGzip(start)) {
    try {
      start = zlib.gunzipSync(start, { finishFlush: zlib.constants.Z_SYNC_FLUSH });
    } catch {
      return false;
    }
  }
  return isTar(start);
}

// A member's bytes, copied once into a buffer of their size.
async function collect(stream, size) {
  const bytes = Buffer.allocUnsafeSlow(size);
  let at = 0;
  for await (const chunk of stream) {
    chunk.copy(bytes, at);
    at += chunk.length;
  }
  return bytes.subarray(0, at);
}

/**
 * The members of the archive as { name, data }, { name, tooLarge: size }
 * or { name, link: 'symlink' | 'link' } (links are not followed),
 * in archive order; source: a file name, or { head, stream } for a stream
 * whose first bytes have been read. Throws (with the message of the tar or
 * gzip reader) on a damaged archive.
 */
async function* members(source) {
  const fromFile = typeof source === 'string';
  const input = fromFile ? fs.createReadStream(source) : source.stream;
  // Loaded here: most runs read no archive.
  const extract = require('tar-stream').extract();
  const fail = (err) => extract.destroy(err);
  input.on('error', fail);
  let gunzip = null;
  if (isGzip(fromFile ? head(source, 2) : source.head)) {
    gunzip = zlib.createGunzip();
    gunzip.on('error', fail);
    input.pipe(gunzip).pipe(extract);
  } else {
    input.pipe(extract);
  }
  try {
    for await (const entry of extract) {
      const { name, size, type } = entry.header;
      if (type !== 'file' && type !== 'contiguous-file') {
        entry.resume();
        if (type === 'symlink' || type === 'link') yield { name, link: type };
        continue;
      }
      if (size > MAX_BYTES) {
        entry.resume();
        yield { name, tooLarge: size };
        continue;
      }
      yield { name, data: await collect(entry, size) };
    }
  } finally {
    input.destroy();
    if (gunzip) gunzip.destroy();
  }
}

module.exports = { isArchive, members, peek };
