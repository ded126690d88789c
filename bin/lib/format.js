'use strict';
// Turns the records of a run of inputs into output text: JSON Lines, or
// rows of the CSV sheet of each record's kind. Consecutive pieces of the
// same sheet are joined, so that a batch of inputs becomes a few writes.

const { csvRows } = require('./csv');
const { Failure, failure } = require('./failure');

// A record's line: the file, where it came from in a submission, its kind,
// then the result or the error.
function jsonLine(record) {
  return JSON.stringify(record) + '\n';
}

/** How a record is named on standard error: a document of a submission by its place in it. */
function label(record) {
  const d = record.document;
  if (!d) return record.file;
  const where = [d.sequence !== undefined ? `document ${d.sequence}` : 'document', d.filename].filter(Boolean).join(' ');
  return `${record.file} (${where})`;
}

/**
 * The output of some inputs' records, in order: [{ sheet, text, files }],
 * sheet 'jsonl' or a kind; files: the documents the text holds, by label().
 * format: 'jsonl' or 'csv'.
 */
function formatRecords(records, format) {
  const segments = [];
  let last = null;
  for (const r of records) {
    let sheet;
    let text;
    if (format === 'jsonl') {
      sheet = 'jsonl';
      text = jsonLine(r);
    } else {
      if (r.error) continue;
      sheet = r.kind;
      try {
        text = csvRows(r.kind, r.file, r.result, r.accessionNumber);
      } catch (err) {
        if (!(err instanceof Failure)) throw err;
        // A document whose rows cannot be made fails as its reading would.
        r.error = failure(err);
        delete r.result;
        continue;
      }
    }
    if (last === null || last.sheet !== sheet) {
      last = { sheet, text: '', files: [] };
      segments.push(last);
    }
    last.text += text;
    last.files.push(label(r));
  }
  return segments;
}

module.exports = { formatRecords, label };
