'use strict';
// Messages between the command and its worker processes, over the workers'
// standard input and output. A frame is a JSON header and a body of bytes,
// prefixed by their lengths (two 32-bit little-endian numbers); every
// Uint8Array or Utf8 text in a message (archive members to read, output
// made) travels in the body, as it is, and is a Buffer on the other side
// (or a list of Buffers, for a Utf8 text sent as pieces).

const fs = require('node:fs');
const { MAX_LENGTH } = require('node:buffer').constants;

const PREFIX = 8;
// The most bytes of a header or of a body: their lengths are 32-bit.
const MAX_PART = 0xFFFFFFFF;
const BYTES = '$bytes';
const PIECES = '$pieces';

/**
 * Text to send as UTF-8 bytes, written straight into the frame: a string,
 * or a list of strings and Uint8Arrays that arrives as one Buffer, or, with
 * `asPieces`, as a list of Buffers cut where the stream's reads were (output
 * to be written as it is, never copied into one run of bytes).
 */
class Utf8 {
  constructor(text, asPieces = false) {
    this.pieces = typeof text === 'string' ? [text] : text;
    this.asPieces = asPieces;
  }

  get size() {
    let n = 0;
    for (const p of this.pieces) n += typeof p === 'string' ? Buffer.byteLength(p) : p.length;
    return n;
  }
}

// The message with each Uint8Array or Utf8 text in it replaced by its size,
// the bytes added to body.parts in the order JSON lists them and their sizes
// to body.size; objects are
// copied only where they hold bytes. (A walk of its own: a replacer given
// to JSON.stringify is called for every value and takes it off its fast
// path.)
function strip(value, body) {
  if (value === null || typeof value !== 'object') return value;
  if (value instanceof Uint8Array || value instanceof Utf8) {
    const size = value instanceof Utf8 ? value.size : value.length;
    body.parts.push(value);
    body.size += size;
    return { [value.asPieces ? PIECES : BYTES]: size };
  }
  let copy = null;
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) {
      const v = strip(value[i], body);
      if (v !== value[i]) (copy ??= value.slice())[i] = v;
    }
  } else {
    for (const key of Object.keys(value)) {
      const v = strip(value[key], body);
      if (v !== value[key]) (copy ??= { ...value })[key] = v;
    }
  }
  return copy ?? value;
}

/**
 * The frame of a message: any JSON-able value whose bytes are Uint8Arrays
 * or Utf8 texts. Throws an error of code FrameTooLarge for a message whose
 * header or body is longer than 32 bits can say, or that is larger than a
 * Buffer can be.
 */
function frame(message) {
  const body = { parts: [], size: 0 };
  const json = JSON.stringify(strip(message, body));
  const headSize = Buffer.byteLength(json);
  if (headSize > MAX_PART || body.size > MAX_PART || PREFIX + headSize + body.size > MAX_LENGTH) {
    throw Object.assign(new Error(`a message of ${headSize + body.size} bytes is too large for one frame`), { code: 'FrameTooLarge' });
  }
  const out = Buffer.allocUnsafe(PREFIX + headSize + body.size);
  out.writeUInt32LE(headSize, 0);
  out.writeUInt32LE(body.size, 4);
  out.write(json, PREFIX);
  let at = PREFIX + headSize;
  const put = (p) => {
    if (typeof p === 'string') {
      at += out.write(p, at);
    } else {
      out.set(p, at);
      at += p.length;
    }
  };
  for (const p of body.parts) {
    if (p instanceof Utf8) p.pieces.forEach(put);
    else put(p);
  }
  return out;
}

// The next `size` bytes of a frame read as pieces (see FrameReader), as
// slices of those pieces.
function take(frame, size) {
  const out = [];
  while (size > 0) {
    const piece = frame.pieces[frame.index];
    const n = Math.min(size, piece.length - frame.at);
    out.push(piece.subarray(frame.at, frame.at + n));
    size -= n;
    frame.at += n;
    if (frame.at === piece.length) {
      frame.index += 1;
      frame.at = 0;
    }
  }
  return out;
}

const joined = (slices) => (slices.length === 1 ? slices[0] : Buffer.concat(slices));

// The inverse of strip(): each { $bytes: size } becomes the next bytes of
// the frame, each { $pieces: size } a list of them, in the same order.
function restore(value, frame) {
  if (value === null || typeof value !== 'object') return value;
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) value[i] = restore(value[i], frame);
    return value;
  }
  if (value[BYTES] !== undefined) return joined(take(frame, value[BYTES]));
  if (value[PIECES] !== undefined) return take(frame, value[PIECES]);
  for (const key of Object.keys(value)) value[key] = restore(value[key], frame);
  return value;
}

function unpack(pieces, headSize) {
  const frame = { pieces, index: 0, at: 0 };
  return restore(JSON.parse(joined(take(frame, headSize)).toString('utf8')), frame);
}

/**
 * Collects the chunks of a stream into messages: push(chunk) returns those
 * completed. A frame is kept as the slices of the chunks it came in, not
 * copied: only a header, or bytes sent as one Buffer, that spans chunks is
 * joined.
 */
class FrameReader {
  constructor() {
    this.prefix = Buffer.alloc(PREFIX);
    this.filled = 0; // bytes of the prefix, then of the frame, read so far
    this.size = -1; // the frame's size, once its prefix is read
    this.pieces = []; // the frame's bytes read so far
    this.headSize = 0;
  }

  push(chunk) {
    const messages = [];
    let at = 0;
    while (at < chunk.length) {
      if (this.size < 0) {
        const n = Math.min(PREFIX - this.filled, chunk.length - at);
        chunk.copy(this.prefix, this.filled, at, at + n);
        this.filled += n;
        at += n;
        if (this.filled < PREFIX) break;
        this.headSize = this.prefix.readUInt32LE(0);
        this.size = this.headSize + this.prefix.readUInt32LE(4);
        this.filled = 0;
      }
      const n = Math.min(this.size - this.filled, chunk.length - at);
      if (n > 0) this.pieces.push(chunk.subarray(at, at + n));
      this.filled += n;
      at += n;
      if (this.filled === this.size) {
        messages.push(unpack(this.pieces, this.headSize));
        this.pieces = [];
        this.size = -1;
        this.filled = 0;
      }
    }
    return messages;
  }
}

/**
 * The worker's side: writes a message to the command, waiting for it to be
 * taken; ends the process quietly when the command has gone.
 */
function sendSync(fd, message) {
  const bytes = frame(message);
  try {
    for (let at = 0; at < bytes.length;) at += fs.writeSync(fd, bytes, at, bytes.length - at);
  } catch (err) {
    if (err.code === 'EPIPE') process.exit(0);
    throw err;
  }
}

/**
 * The worker's side: handle(message) for every message read from standard
 * input; what it returns (when not undefined) is sent back on standard
 * output. The process ends when its standard input does.
 */
function serve(handle) {
  const reader = new FrameReader();
  process.stdin.on('data', (chunk) => {
    for (const message of reader.push(chunk)) {
      const answer = handle(message);
      if (answer !== undefined) sendSync(1, answer);
    }
  });
  process.stdin.on('end', () => process.exit(0));
}

module.exports = { frame, FrameReader, sendSync, serve, Utf8 };
