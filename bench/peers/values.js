'use strict';
// The value rules the peers need to build the module's result exactly:
// strict integers, the boolean forms, Unicode trimming and typed values.

const INT = /^[+-]?[0-9]+$/;
const I64_MIN = -(2n ** 63n);
const I64_MAX = 2n ** 63n - 1n;

function readI32(s) {
  if (typeof s !== 'string' || !INT.test(s)) return undefined;
  const n = Number(s);
  return n >= -2147483648 && n <= 2147483647 ? n : undefined;
}

function readI64(s) {
  if (typeof s !== 'string' || !INT.test(s)) return undefined;
  if (s.length < 16) return Number(s);
  const b = BigInt(s);
  return b >= I64_MIN && b <= I64_MAX ? Number(b) : undefined;
}

function readBool(s) {
  if (typeof s !== 'string') return undefined;
  const u = s.toUpperCase();
  if (u === '1' || u === 'Y' || u === 'TRUE') return true;
  if (u === '0' || u === 'N' || u === 'FALSE') return false;
  return undefined;
}

// Unicode White_Space at both ends.
const EDGES = /^[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]+|[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]+$/g;
const trimText = (s) => s.replace(EDGES, '');

const DOUBLE = /^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$/;
const WORDS = /^([+-]?)(inf|infinity|nan)$/i;

function typedValue(text) {
  const t = trimText(text);
  if (t === 'true') return true;
  if (t === 'false') return false;
  const i = readI64(t);
  if (i !== undefined) return i;
  if (DOUBLE.test(t)) return Number(t);
  const m = WORDS.exec(t);
  if (m) return m[2].toLowerCase() === 'nan' ? NaN : m[1] === '-' ? -Infinity : Infinity;
  return t;
}

// The characters between the first colon and the next one.
function nameAfterPrefix(t) {
  const i = t.indexOf(':');
  if (i < 0) return '';
  const j = t.indexOf(':', i + 1);
  return j < 0 ? t.slice(i + 1) : t.slice(i + 1, j);
}

// otherManager texts: split at commas, trim each piece, keep the 32-bit ints.
function managerNumbers(texts) {
  const out = [];
  for (const text of texts) {
    for (const piece of text.split(',')) {
      const n = readI32(trimText(piece));
      if (n !== undefined) out.push(n);
    }
  }
  return out;
}

module.exports = { readI32, readI64, readBool, trimText, typedValue, nameAfterPrefix, managerNumbers };
