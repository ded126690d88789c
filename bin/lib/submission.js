'use strict';
// Full submissions as EDGAR disseminates them (the .txt of a filing, the .nc
// files of the daily feed): an SGML wrapper, optionally inside a
// privacy-enhanced-message header, then one <DOCUMENT> per file of the
// filing. XML documents sit between <XML> and </XML> in the document's
// <TEXT>. The wrapper is read as bytes, so that each XML document is decoded
// by its own declaration and the rest (HTML, uuencoded files) is never
// decoded at all. Line ends may be LF, CRLF or bare CR.

const OPENINGS = ['<SEC-DOCUMENT>', '<SUBMISSION>', '<IMS-DOCUMENT>', '<SEC-HEADER>', '<DOCUMENT>',
  '-----BEGIN PRIVACY-ENHANCED MESSAGE-----'];

/** Whether the bytes start (after white space) like a full submission. */
function isSubmission(bytes) {
  let i = 0;
  while (i < bytes.length && i < 4096 && (bytes[i] === 0x20 || (bytes[i] >= 0x09 && bytes[i] <= 0x0D))) i += 1;
  return OPENINGS.some((o) => bytes.toString('latin1', i, i + o.length).toUpperCase() === o);
}

function firstOf(text, patterns) {
  for (const p of patterns) {
    const m = p.exec(text);
    if (m) return m[1].trim();
  }
  return undefined;
}

// The header comes as "NAME: value" lines (.txt) or as <TAG>value lines
// (.nc); only the part before the first document is read.
const ACCESSION = [/^\s*ACCESSION NUMBER:[ \t]*([^\r\n]+)/m, /<ACCESSION-NUMBER>[ \t]*([^\r\n<]+)/];
const FORM_TYPE = [/^\s*CONFORMED SUBMISSION TYPE:[ \t]*([^\r\n]+)/m, /<TYPE>[ \t]*([^\r\n<]+)/];
const FILED = [/^\s*FILED AS OF DATE:[ \t]*(\d{8})/m, /<FILING-DATE>[ \t]*(\d{8})/];

function isoDate(yyyymmdd) {
  return yyyymmdd === undefined ? undefined : `${yyyymmdd.slice(0, 4)}-${yyyymmdd.slice(4, 6)}-${yyyymmdd.slice(6, 8)}`;
}

const DOCUMENT_TAGS = /<(TYPE|SEQUENCE|FILENAME)>[ \t]*([^\r\n<]*)/gi;

function documentTags(head) {
  const tags = {};
  DOCUMENT_TAGS.lastIndex = 0;
  for (let m; (m = DOCUMENT_TAGS.exec(head)) !== null;) {
    const key = m[1].toLowerCase();
    if (tags[key] === undefined) tags[key] = m[2].trim();
  }
  const out = {};
  for (const key of ['sequence', 'type', 'filename']) if (tags[key] !== undefined) out[key] = tags[key];
  return out;
}

// Finds a tag, written in upper or in lower case, at or after a position
// and before another: finder(bytes, tag)(from, to) is its position or -1.
// The next hit of each form is kept, since the searches of a submission go
// forward: its bytes are scanned once per tag rather than once per
// document, which for thousands of documents took minutes.
function finder(bytes, tag) {
  const forms = [tag, tag.toLowerCase()].map((needle) => ({ needle, from: Infinity, hit: -1 }));
  return (from, to) => {
    let best = -1;
    for (const f of forms) {
      if (from < f.from || (f.hit >= 0 && f.hit < from)) {
        f.hit = bytes.indexOf(f.needle, from, 'latin1');
        f.from = from;
      }
      if (f.hit >= 0 && (best < 0 || f.hit < best)) best = f.hit;
    }
    return best < 0 || best >= to ? -1 : best;
  };
}

// The bytes between <XML> and </XML> in a document's text, without the line
// end that follows <XML>; null when the text is not XML.
function xmlBody(bytes, find, textStart, end) {
  let i = textStart;
  while (i < end && (bytes[i] === 0x20 || (bytes[i] >= 0x09 && bytes[i] <= 0x0D))) i += 1;
  if (bytes.toString('latin1', i, i + 5).toUpperCase() !== '<XML>') return null;
  i += 5;
  if (bytes[i] === 0x0D) i += 1;
  if (bytes[i] === 0x0A) i += 1;
  const close = find.xmlEnd(i, end);
  return bytes.subarray(i, close < 0 ? end : close);
}

// The header fields come first and a document's tags right after its
// <DOCUMENT>: no more than this is read as text for them, so that a
// submission of a document or header of any size never asks for a string
// too long to make.
const HEADER_BYTES = 1 << 20;
const TAGS_BYTES = 64 << 10;

/**
 * The header fields and documents of a submission:
 * { accessionNumber?, formType?, filingDate?, documents: [{ document:
 *   { sequence?, type?, filename? }, xml: Buffer | null }] }.
 */
function splitSubmission(bytes) {
  const find = {
    document: finder(bytes, '<DOCUMENT>'),
    documentEnd: finder(bytes, '</DOCUMENT>'),
    text: finder(bytes, '<TEXT>'),
    xmlEnd: finder(bytes, '</XML>'),
  };
  const first = find.document(0, bytes.length);
  const header = bytes.toString('latin1', 0, Math.min(first < 0 ? bytes.length : first, HEADER_BYTES));
  const out = {};
  const accessionNumber = firstOf(header, ACCESSION);
  const formType = firstOf(header, FORM_TYPE);
  const filingDate = isoDate(firstOf(header, FILED));
  if (accessionNumber !== undefined) out.accessionNumber = accessionNumber;
  if (formType !== undefined) out.formType = formType;
  if (filingDate !== undefined) out.filingDate = filingDate;
  out.documents = [];
  let at = first;
  while (at >= 0) {
    const start = at + '<DOCUMENT>'.length;
    const close = find.documentEnd(start, bytes.length);
    const end = close < 0 ? bytes.length : close;
    const text = find.text(start, end);
    const head = bytes.toString('latin1', start, Math.min(text < 0 ? Math.min(end, start + 4096) : text, start + TAGS_BYTES));
    out.documents.push({ document: documentTags(head), xml: text < 0 ? null : xmlBody(bytes, find, text + 6, end) });
    at = close < 0 ? -1 : find.document(close, bytes.length);
  }
  return out;
}

module.exports = { isSubmission, splitSubmission };
