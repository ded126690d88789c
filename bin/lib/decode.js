'use strict';
// Turns the bytes of an XML document into text: by the byte order mark,
// else by the encoding that the XML declaration names, else as UTF-8. Bytes
// that are not valid in their encoding become U+FFFD.
//
// ISO-8859-1 is read as windows-1252, as web browsers do: filings that
// declare ISO-8859-1 are written by Windows tools, and their bytes 0x80-0x9F
// are curly quotes, dashes and the euro sign, never the C1 control
// characters that strict ISO-8859-1 would make of them. US-ASCII is read as
// UTF-8, its superset, so that a filer's UTF-8 text under an ASCII label
// survives. windows-1252 is decoded by a table of our own, so that Node.js
// builds without full ICU data read it too.

const { isUtf8, constants: { MAX_STRING_LENGTH } } = require('node:buffer');
const { Failure, tooLarge } = require('./failure');

// Characters of windows-1252 bytes 0x80-0x9F; the five bytes it leaves
// undefined keep their C1 code points, as browsers do.
const CP1252_HIGH = '\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F' +
  '\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178';
const C1 = /[\u0080-\u009F]/g;

const utf8 = new TextDecoder('utf-8');
const utf16le = new TextDecoder('utf-16le');

function fromCp1252(bytes) {
  return bytes.toString('latin1', 0, bytes.length).replace(C1, (c) => CP1252_HIGH[c.charCodeAt(0) - 0x80]);
}

function fromUtf16be(bytes) {
  const even = bytes.length & ~1;
  const swapped = Buffer.allocUnsafe(even);
  bytes.copy(swapped, 0, 0, even);
  swapped.swap16();
  // An odd last byte is an incomplete unit.
  return utf16le.decode(swapped) + (even < bytes.length ? '\uFFFD' : '');
}

const DECODERS = {
  'utf-8': (b) => utf8.decode(b),
  'utf-16le': (b) => utf16le.decode(b),
  'utf-16be': fromUtf16be,
  'windows-1252': fromCp1252,
};

// Labels of the encodings above, lower case, by the name they decode as.
const LABELS = new Map([
  ...['utf-8', 'utf8', 'unicode-1-1-utf-8', 'us-ascii', 'ascii', 'ansi_x3.4-1968', 'iso646-us'].map((l) => [l, 'utf-8']),
  ...['iso-8859-1', 'iso8859-1', 'iso_8859-1', 'latin1', 'latin-1', 'l1', 'windows-1252', 'cp1252', 'x-cp1252', 'cp819'].map((l) => [l, 'windows-1252']),
  ...['utf-16', 'utf-16le', 'utf-16be', 'ucs-2', 'unicode'].map((l) => [l, 'utf-16']),
]);

const DECLARATION = /^<\?xml\s[^>]*?\bencoding\s*=\s*(?:"([^"]*)"|'([^']*)')/;

/** The encoding named by the XML declaration at the start of `head`, or null. */
function declaredEncoding(head) {
  const m = DECLARATION.exec(head);
  return m ? (m[1] !== undefined ? m[1] : m[2]) : null;
}

/**
 * How the bytes are to be read: { name, skip } (skip: the byte order
 * mark's length), or { unsupported: label } for an encoding this tool does
 * not decode.
 */
function chooseEncoding(bytes) {
  const [b0, b1, b2, b3] = bytes;
  if (b0 === 0xEF && b1 === 0xBB && b2 === 0xBF) return { name: 'utf-8', skip: 3 };
  if (b0 === 0xFF && b1 === 0xFE) return { name: 'utf-16le', skip: 2 };
  if (b0 === 0xFE && b1 === 0xFF) return { name: 'utf-16be', skip: 2 };
  // UTF-16 without a mark still shows '<?' in its first units.
  if (b0 === 0x3C && b1 === 0x00 && b2 === 0x3F && b3 === 0x00) return { name: 'utf-16le', skip: 0 };
  if (b0 === 0x00 && b1 === 0x3C && b2 === 0x00 && b3 === 0x3F) return { name: 'utf-16be', skip: 0 };
  const label = declaredEncoding(bytes.toString('latin1', 0, Math.min(bytes.length, 256)));
  if (label === null) return { name: 'utf-8', skip: 0 };
  const name = LABELS.get(label.toLowerCase());
  // A declaration legible byte by byte rules out UTF-16: the label is wrong,
  // and UTF-8 is what such files hold.
  if (name === 'utf-16') return { name: 'utf-8', skip: 0 };
  if (name !== undefined) return { name, skip: 0 };
  let other = null;
  try {
    other = new TextDecoder(label);
  } catch {
    return { unsupported: label };
  }
  return { name: other.encoding, skip: 0, decoder: other };
}

/** The text of an XML document's bytes; throws Failure. */
function decodeXml(bytes) {
  const enc = chooseEncoding(bytes);
  if (enc.unsupported !== undefined) {
    throw new Failure('UnsupportedEncoding',
      `the document is encoded in ${JSON.stringify(enc.unsupported)}, which this tool cannot decode ` +
      '(it reads UTF-8, UTF-16, US-ASCII, ISO-8859-1 and windows-1252)');
  }
  const body = enc.skip > 0 ? bytes.subarray(enc.skip) : bytes;
  const units = enc.name.startsWith('utf-16') ? body.length / 2 : enc.name === 'utf-8' ? body.length / 3 : body.length;
  if (units > MAX_STRING_LENGTH) throw tooLarge(bytes.length);
  try {
    return enc.decoder ? enc.decoder.decode(body) : DECODERS[enc.name](body);
  } catch (err) {
    if (err && (err.code === 'ERR_STRING_TOO_LONG' || err instanceof RangeError)) throw tooLarge(bytes.length);
    throw err;
  }
}

/**
 * Whether decodeXml reads the bytes as they are: valid UTF-8, no byte order
 * mark, no other encoding declared, and few enough bytes for any string.
 */
function isPlainUtf8(bytes) {
  if (bytes.length > MAX_STRING_LENGTH) return false;
  const enc = chooseEncoding(bytes);
  return enc.name === 'utf-8' && enc.skip === 0 && isUtf8(bytes);
}

module.exports = { decodeXml, declaredEncoding, isPlainUtf8 };
