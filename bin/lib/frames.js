'use strict';
// Messages between the command and its worker processes, over the workers'
// standard input and output. A frame is a JSON header and a body of bytes,
// prefixed by their lengths (two 32-bit little-endian numbers); every
// Uint8Array or Utf8 text in a message (archive members to read, output
// made) travels in the body, as it is, and is a Buffer on the other side.

const fs = require('node:fs');

const PREFIX = 8;
const BYTES = '$bytes';

/**
 * Text to send as UTF-8 bytes, written straight into the frame: a string,
 * or a list of strings and Uint8Arrays that arrives as one Buffer.
 */
class Utf8 {
  constructor(text) {
    this.pieces = typeof text === 'string' ? [text] : text;
  }

  get size() {
    let n = 0;
    for (const p of this.pieces) n += typeof p === 'string' ? Buffer.byteLength(p) : p.length;
    return n;
  }
}

// The message with each Uint8Array or Utf8 text in it replaced by its size,
// the bytes added to `parts` in the order JSON lists them; objects are
// copied only where they hold bytes. (A walk of its own: a replacer given
// to JSON.stringify is called for every value and takes it off its fast
// path.)
function strip(value, parts) {
  if (value === null || typeof value !== 'object') return value;
  if (value instanceof Uint8Array || value instanceof Utf8) {
    parts.push(value);
    return { [BYTES]: value instanceof Utf8 ? value.size : value.length };
  }
  let copy = null;
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) {
      const v = strip(value[i], parts);
      if (v !== value[i]) (copy ??= value.slice())[i] = v;
    }
  } else {
    for (const key of Object.keys(value)) {
      const v = strip(value[key], parts);
      if (v !== value[key]) (copy ??= { ...value })[key] = v;
    }
  }
  return copy ?? value;
}

/**
 * The frame of a message: any JSON-able value whose bytes are Uint8Arrays
 * or Utf8 texts.
 */
function frame(message) {
  const parts = [];
  const json = JSON.stringify(strip(message, parts));
  let bodySize = 0;
  for (const p of parts) bodySize += p instanceof Utf8 ? p.size : p.length;
  const headSize = Buffer.byteLength(json);
  const out = Buffer.allocUnsafe(PREFIX + headSize + bodySize);
  out.writeUInt32LE(headSize, 0);
  out.writeUInt32LE(bodySize, 4);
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
  for (const p of parts) {
    if (p instanceof Utf8) p.pieces.forEach(put);
    else put(p);
  }
  return out;
}

// The inverse of strip(): each { $bytes: size } becomes the next bytes of
// the body, in the same order.
function restore(value, body) {
  if (value === null || typeof value !== 'object') return value;
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) value[i] = restore(value[i], body);
    return value;
  }
  const size = value[BYTES];
  if (size !== undefined) {
    const part = body.bytes.subarray(body.at, body.at + size);
    body.at += size;
    return part;
  }
  for (const key of Object.keys(value)) value[key] = restore(value[key], body);
  return value;
}

function unpack(bytes, headSize) {
  return restore(JSON.parse(bytes.toString('utf8', 0, headSize)), { bytes, at: headSize });
}

/**
 * Collects the chunks of a stream into messages: push(chunk) returns those
 * completed. A frame's bytes are copied once, into a buffer of its size,
 * as they come.
 */
class FrameReader {
  constructor() {
    this.prefix = Buffer.alloc(PREFIX);
    this.filled = 0; // bytes of the prefix, then of the frame, read so far
    this.frame = null; // the frame under way, once its prefix is read
    this.headSize = 0;
  }

  push(chunk) {
    const messages = [];
    let at = 0;
    while (at < chunk.length) {
      if (this.frame === null) {
        const n = Math.min(PREFIX - this.filled, chunk.length - at);
        chunk.copy(this.prefix, this.filled, at, at + n);
        this.filled += n;
        at += n;
        if (this.filled < PREFIX) break;
        this.headSize = this.prefix.readUInt32LE(0);
        this.frame = Buffer.allocUnsafeSlow(this.headSize + this.prefix.readUInt32LE(4));
        this.filled = 0;
      }
      const n = Math.min(this.frame.length - this.filled, chunk.length - at);
      chunk.copy(this.frame, this.filled, at, at + n);
      this.filled += n;
      at += n;
      if (this.filled === this.frame.length) {
        messages.push(unpack(this.frame, this.headSize));
        this.frame = null;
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
