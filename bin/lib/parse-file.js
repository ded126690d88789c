'use strict';
// Reads, identifies, parses and formats one input. Runs in a worker thread
// (or on the main thread for a single input); the result holds the text to
// write, so that the main thread only puts results in order.

const fs = require('node:fs');
const { KINDS, CSV_KINDS, DESCRIPTIONS } = require('./kinds');
const { detectKind } = require('./detect-kind');
const { csvRows } = require('./csv');

let edgar = null;
function readers() {
  if (edgar === null) edgar = require('../../index.js');
  return edgar;
}

function failure(code, message) {
  return { code: String(code), message: String(message) };
}

// A document of no known kind: if the XML itself is broken, that is the
// more useful report.
function unknownKind(text) {
  try {
    readers().parseXbrl(text);
  } catch (err) {
    if (err && err.code === 'GenericFailure') return failure(err.code, err.message);
  }
  return failure('UnknownKind',
    'not an information table, a 13F primary document, an ownership document or an XBRL instance');
}

function formatRecord(mode, file, kind, result, error) {
  switch (mode.format) {
    case 'json':
      return error ? null : JSON.stringify(result, null, mode.pretty ? 2 : 0) + '\n';
    case 'jsonl':
      return JSON.stringify(error ? { file, kind, error } : { file, kind, result }) + '\n';
    case 'csv':
      return error ? null : csvRows(kind, file, result);
    default:
      throw new Error(`unknown output format ${mode.format}`);
  }
}

/**
 * Processes one input.
 * task: { file, data?, error? } — data holds the bytes of standard input;
 *   error, a failure found while the inputs were listed.
 * mode: { kind: forced kind or null, format: 'json'|'jsonl'|'csv', pretty }.
 * Returns { file, kind, bytes, chunk, error? }.
 */
function parseFile(task, mode) {
  const { file } = task;
  if (task.error) {
    return { file, kind: null, bytes: 0, error: task.error, chunk: formatRecord(mode, file, null, null, task.error) };
  }
  let bytes;
  try {
    bytes = task.data !== undefined ? Buffer.from(task.data) : fs.readFileSync(file);
  } catch (err) {
    const error = failure(err.code || 'ReadFailed', err.message);
    return { file, kind: null, bytes: 0, error, chunk: formatRecord(mode, file, null, null, error) };
  }
  const text = bytes.toString('utf8');
  const kind = mode.kind || detectKind(text);
  let result;
  let error;
  if (kind === null) {
    error = unknownKind(text);
  } else if (mode.format === 'csv' && !CSV_KINDS.includes(kind)) {
    error = failure('CsvUnsupported',
      `--csv writes rows for information tables and XBRL instances only; this is ${DESCRIPTIONS[kind]}`);
  } else {
    try {
      result = readers()[KINDS[kind]](text);
    } catch (err) {
      error = failure(err && err.code ? err.code : 'Error', err && err.message !== undefined ? err.message : err);
    }
  }
  return { file, kind, bytes: bytes.length, error, chunk: formatRecord(mode, file, kind, result, error) };
}

module.exports = { parseFile, formatRecord };
