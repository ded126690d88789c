'use strict';
// Turns the records of a run of inputs into output: JSON Lines, or rows of
// the CSV sheet of each record's kind. Consecutive pieces of the same sheet
// are joined, so that a batch of inputs becomes a few writes. Output is a
// list of chunks, strings and bytes: a string grows only up to JOIN_CHARS,
// so that the output of several large documents never has to fit one
// string.

const { csvRows } = require('./csv');
const { MAX_STRING_LENGTH } = require('node:buffer').constants;
const { Failure, failure } = require('./failure');

const JOIN_CHARS = 1 << 20;

/** Adds a piece of output (a string or bytes) to a list of chunks. */
function addChunk(chunks, piece) {
  const last = chunks.length - 1;
  if (typeof piece === 'string' && last >= 0 && typeof chunks[last] === 'string' &&
      chunks[last].length + piece.length <= JOIN_CHARS) {
    chunks[last] += piece;
  } else if (piece.length > 0) {
    chunks.push(piece);
  }
}

// A record's line: the file, where it came from in a submission, its kind,
// then the result or the error. A result's JSON text made by the module
// goes in as it is.
function addJsonLine(chunks, record) {
  if (record.json === undefined) {
    let line = stringified(record);
    if (line === null) {
      record.error = RESULT_TOO_LARGE;
      delete record.result;
      line = JSON.stringify(record);
    }
    return addChunk(chunks, line + '\n');
  }
  const { json, ...head } = record;
  addChunk(chunks, JSON.stringify(head).slice(0, -1) + ',"result":');
  addChunk(chunks, json);
  addChunk(chunks, '}\n');
}

// A result read from a document's text is one string of JSON: one longer
// than a string can hold (the facts of an instance not in UTF-8, each with
// its own copy of a large context) fails its document rather than the run.
const RESULT_TOO_LARGE = {
  code: 'ResultTooLarge',
  message: `the result's JSON text is longer than a JavaScript string can hold (${MAX_STRING_LENGTH} characters)`,
};

/**
 * JSON.stringify(value, null, indent), or null when the text would be
 * longer than a string can hold.
 */
function stringified(value, indent) {
  try {
    return JSON.stringify(value, null, indent);
  } catch (err) {
    if (err instanceof RangeError) return null;
    throw err;
  }
}

/** How a record is named on standard error: a document of a submission by its place in it. */
function label(record) {
  const d = record.document;
  if (!d) return record.file;
  const where = [d.sequence !== undefined ? `document ${d.sequence}` : 'document', d.filename].filter(Boolean).join(' ');
  return `${record.file} (${where})`;
}

/**
 * The output of some inputs' records, in order: [{ sheet, chunks, files }],
 * sheet 'jsonl' or a kind; files: the documents the chunks hold, by label().
 * format: 'jsonl' or 'csv'.
 */
function formatRecords(records, format) {
  const segments = [];
  let last = null;
  for (const r of records) {
    const sheet = format === 'jsonl' ? 'jsonl' : r.kind;
    let rows = null;
    if (format !== 'jsonl') {
      if (r.error) continue;
      try {
        rows = csvRows(r.kind, r.file, r.result, r.accessionNumber);
      } catch (err) {
        if (!(err instanceof Failure)) throw err;
        // A document whose rows cannot be made fails as its reading would.
        r.error = failure(err);
        delete r.result;
        continue;
      }
    }
    if (last === null || last.sheet !== sheet) {
      last = { sheet, chunks: [], files: [] };
      segments.push(last);
    }
    if (rows === null) addJsonLine(last.chunks, r);
    else addChunk(last.chunks, rows);
    last.files.push(label(r));
  }
  return segments;
}

module.exports = { formatRecords, addChunk, label, stringified, RESULT_TOO_LARGE };
