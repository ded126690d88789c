'use strict';
// Reads, identifies and parses one input: a file, an archive member or
// standard input. Runs in a worker process (or on the main thread, for a
// single input or while the workers start). An input gives records, one
// per XML document read, and skips, one per document or file passed over.

const fs = require('node:fs');
const { KINDS, JSON_READERS } = require('./kinds');
const { detectKind, detectKindFromStart } = require('./detect-kind');
const { decodeXml, isPlainUtf8 } = require('./decode');
const { Failure, failure, tooLarge, MAX_BYTES } = require('./failure');
const { isGzip, isTar, isSubmission, binaryKind, nonXmlKind } = require('./content');
const { splitSubmission } = require('./submission');
const { label } = require('./format');

let edgar = null;
function readers() {
  if (edgar === null) edgar = require('../../index.js');
  return edgar;
}

// The XBRL sheet is made from the whole instance, for each fact's context
// id, typed members and text; the JSON stays parseXbrl's result.
let instanceReader = null;
function read(kind, format, text) {
  if (kind !== 'xbrl' || format !== 'csv') return readers()[KINDS[kind]](text);
  if (instanceReader === null) instanceReader = require('../../xbrl.js').parseXbrlInstance;
  return instanceReader(text);
}

// One fstat and one read for a file of known size, as many files are
// small; a size of 0 (a pipe, a file of /proc) is read to its end.
function readBytes(task) {
  if (task.data !== undefined) return Buffer.from(task.data.buffer, task.data.byteOffset, task.data.byteLength);
  const fd = fs.openSync(task.path, 'r');
  try {
    const { size } = fs.fstatSync(fd);
    if (size > MAX_BYTES) throw tooLarge(size);
    if (size === 0) return fs.readFileSync(fd);
    const bytes = Buffer.allocUnsafe(size);
    let n = 0;
    while (n < size) {
      const got = fs.readSync(fd, bytes, n, size - n, null);
      if (got === 0) break; // shorter than when it was measured
      n += got;
    }
    return n < size ? bytes.subarray(0, n) : bytes;
  } catch (err) {
    if (err && err.code === 'ERR_FS_FILE_TOO_LARGE') throw tooLarge(fs.fstatSync(fd).size);
    throw err;
  } finally {
    fs.closeSync(fd);
  }
}

function gunzip(bytes) {
  try {
    return require('node:zlib').gunzipSync(bytes, { maxOutputLength: MAX_BYTES });
  } catch (err) {
    if (err && err.code === 'ERR_BUFFER_TOO_LARGE') {
      throw new Failure('FileTooLarge', `decompressed, the file holds more than ${MAX_BYTES} bytes, more than a JavaScript string can hold`);
    }
    throw new Failure('BadGzip', `the gzip data cannot be decompressed: ${err.message}`);
  }
}

// The start of a document decoded to tell whether it is XML and its kind:
// more than the 4,096 characters that nonXmlKind looks at.
const HEAD_BYTES = 16 << 10;

/**
 * The kind and the result's JSON text (UTF-8 bytes) of a plain UTF-8
 * document, made by the module from the bytes without the document's string
 * or the result's objects; null where the text path is to read it, which
 * reports every fault as it always has.
 */
function jsonResult(bytes, forced) {
  if (!isPlainUtf8(bytes)) return null;
  let cut = Math.min(bytes.length, HEAD_BYTES);
  while (cut < bytes.length && (bytes[cut] & 0xC0) === 0x80) cut -= 1;
  const head = bytes.toString('utf8', 0, cut);
  if (nonXmlKind(head) !== null) return null;
  const kind = forced || (cut === bytes.length ? detectKind(head) : detectKindFromStart(head));
  if (!kind) return null;
  try {
    return { kind, json: readers()[JSON_READERS[kind]](bytes) };
  } catch {
    return null;
  }
}

// A document of no known kind named on the command line: if the XML itself
// is broken, that is the more useful report.
function unknownKind(text) {
  try {
    readers().parseXbrl(text);
  } catch (err) {
    if (err && err.code === 'GenericFailure') return failure(err);
  }
  return {
    code: 'UnknownKind',
    message: 'not an information table, a 13F primary document, an ownership document or an XBRL instance',
  };
}

/**
 * Reads one XML document's bytes into `out`: a record, a skip (a document
 * of no known kind that was found rather than named) or nothing. For JSON
 * Lines, a record read without fault may hold the result's JSON text as
 * `json` instead of the `result` itself.
 */
function readDocument(bytes, { file, meta, named, forced, format }, out) {
  let text;
  let kind = forced;
  const record = (fields) => out.records.push({ file, ...meta, kind, ...fields });
  try {
    const binary = binaryKind(bytes);
    if (binary !== null) throw new Failure('NotXml', `this is ${binary}, not XML`);
    const made = format === 'jsonl' ? jsonResult(bytes, forced) : null;
    if (made !== null) {
      kind = made.kind;
      return record({ json: made.json });
    }
    text = decodeXml(bytes);
  } catch (err) {
    return record({ kind: null, error: failure(err) });
  }
  const looks = nonXmlKind(text);
  if (looks !== null) return record({ kind: null, error: { code: 'NotXml', message: `this is ${looks}, not XML` } });
  if (kind === null) {
    kind = detectKind(text);
    if (kind === null) {
      if (!named) return out.skips.push({ file: label({ file, ...meta }), reason: 'an XML document of no known kind' });
      return record({ error: unknownKind(text) });
    }
  }
  try {
    return record({ result: read(kind, format, text) });
  } catch (err) {
    return record({ error: failure(err) });
  }
}

function readSubmission(bytes, task, format, out) {
  const { documents, ...header } = splitSubmission(bytes);
  let xml = 0;
  for (const d of documents) {
    if (d.xml === null) continue;
    xml += 1;
    readDocument(d.xml, { file: task.file, meta: { document: d.document, ...header }, named: false, forced: task.kind || null, format }, out);
  }
  if (xml > 0) return;
  const types = [...new Set(documents.map((d) => d.document.type).filter((t) => t !== undefined))];
  const what = `a submission of ${documents.length} document${documents.length === 1 ? '' : 's'}` +
    `${types.length ? ` (${types.join(', ')})` : ''}, none of them XML`;
  if (task.named) out.records.push({ file: task.file, ...header, kind: null, error: { code: 'NoXmlDocument', message: what } });
  else out.skips.push({ file: task.file, reason: what });
}

/**
 * Processes one input.
 * task: { file, path?, data?, named, hint?, error?, skip?, kind? }: path or data
 *   (bytes) to read; named: given on the command line rather than found;
 *   hint 'submission' when only a submission is wanted (a .txt in a
 *   directory); error: found while the inputs were listed; skip: the reason
 *   to pass it over; kind: forced. format: 'jsonl' or 'csv', the output the
 *   result is for.
 * Returns { file, bytes, records: [{ file, document?, accessionNumber?,
 *   formType?, filingDate?, kind, result | json | error }], skips: [{ file,
 *   reason }] }.
 */
function parseFile(task, format) {
  const { file } = task;
  const out = { file, bytes: 0, records: [], skips: [] };
  if (task.error) {
    out.records.push({ file, kind: null, error: task.error });
    return out;
  }
  if (task.skip) {
    out.skips.push({ file, reason: task.skip });
    return out;
  }
  let bytes;
  try {
    bytes = readBytes(task);
    if (isGzip(bytes)) bytes = gunzip(bytes);
    out.bytes = bytes.length;
    if (isTar(bytes)) {
      throw new Failure('NestedArchive', 'a tar archive inside an archive, or under a name that does not end in .tar, .tgz or .tar.gz; its members are not read');
    }
  } catch (err) {
    out.records.push({ file, kind: null, error: failure(err) });
    return out;
  }
  if (isSubmission(bytes)) {
    readSubmission(bytes, task, format, out);
  } else if (task.hint === 'submission') {
    out.skips.push({ file, reason: 'not a full submission' });
  } else {
    readDocument(bytes, { file, meta: {}, named: task.named, forced: task.kind || null, format }, out);
  }
  return out;
}

module.exports = { parseFile };
