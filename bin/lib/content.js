'use strict';
// What a run of bytes is, told from its first bytes: gzip, a tar archive, a
// full submission, or a document (XML, or something that only looks like a
// file of ours).

const { isSubmission } = require('./submission');

function isGzip(bytes) {
  return bytes.length >= 2 && bytes[0] === 0x1F && bytes[1] === 0x8B;
}

// POSIX and GNU tar both write "ustar" at offset 257 of every header.
function isTar(bytes) {
  return bytes.length >= 512 && bytes.toString('latin1', 257, 262) === 'ustar';
}

const BINARY_SIGNATURES = [
  ['%PDF-', 'a PDF document'],
  ['PK\x03\x04', 'a ZIP archive'],
  ['\x89PNG', 'a PNG image'],
  ['GIF8', 'a GIF image'],
  ['\xFF\xD8\xFF', 'a JPEG image'],
  ['BZh', 'a bzip2 file'],
  ['\xFD7zXZ', 'an xz file'],
  // Only one layer of gzip is taken off.
  ['\x1F\x8B', 'gzip inside gzip'],
];

/** What the bytes of a file are when they are not XML, or null. */
function binaryKind(bytes) {
  const head = bytes.toString('latin1', 0, 8);
  for (const [signature, what] of BINARY_SIGNATURES) if (head.startsWith(signature)) return what;
  return null;
}

const HTML = /^\s*(?:<!--[\s\S]*?-->\s*)*(?:<!doctype\s+html\b|<html[\s>]|<head[\s>]|<body[\s>])/i;

/**
 * What a decoded text is when it is plainly not XML ('an HTML page', ...),
 * or null when it may be XML and is for the XML reader to judge.
 */
function nonXmlKind(text) {
  if (text.trim() === '') return text === '' ? 'an empty file' : 'a file of white space only';
  if (HTML.test(text.slice(0, 4096))) return 'an HTML page';
  const start = text.trimStart();
  if (start[0] === '<') return null;
  if (start.startsWith('begin ') && /^begin [0-7]{3,4} /.test(start)) return 'uuencoded data';
  if (start[0] === '{' || start[0] === '[') return 'JSON or other text, with no markup at its start';
  if (/[\0-\x08\x0E-\x1F]/.test(start.slice(0, 1024))) return 'binary data';
  return 'plain text, with no markup at its start';
}

module.exports = { isGzip, isTar, isSubmission, binaryKind, nonXmlKind };
