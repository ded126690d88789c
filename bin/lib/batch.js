'use strict';
// A batch: the unit of work of the parse pool. A worker reads several
// inputs and answers with one result for all of them, output text already
// made, so that the main thread only counts, reports and writes.

const { parseFile } = require('./parse-file');
const { formatRecords, addChunk, label } = require('./format');

function emptyResult() {
  return { segments: [], failures: [], skips: [], files: 0, documents: 0, bytes: 0 };
}

// Counts and formats what one input gave; `segments` made from its records
// unless given (a single document's result printed on its own).
function addParsed(result, parsed, format, segments = formatRecords(parsed.records, format)) {
  result.files += 1;
  result.bytes += parsed.bytes;
  for (const r of parsed.records) {
    result.documents += 1;
    if (r.error) result.failures.push({ file: label(r), code: r.error.code, message: r.error.message });
  }
  result.skips.push(...parsed.skips);
  for (const seg of segments) {
    const last = result.segments[result.segments.length - 1];
    if (last !== undefined && last.sheet === seg.sheet) {
      for (const c of seg.chunks) addChunk(last.chunks, c);
      last.files.push(...seg.files);
    } else {
      result.segments.push(seg);
    }
  }
  return result;
}

/**
 * Reads the tasks of a batch; format: 'jsonl' or 'csv'.
 * Returns { segments: [{ sheet, chunks, files }], failures: [{ file, code,
 * message }], skips: [{ file, reason }], files, documents, bytes }.
 */
function runBatch(tasks, format) {
  const result = emptyResult();
  for (const task of tasks) addParsed(result, parseFile(task, format), format);
  return result;
}

/** The result of a batch whose task could not be read at all. */
function failedBatch(tasks, error, format) {
  const result = emptyResult();
  for (const task of tasks) addParsed(result, { bytes: 0, records: [{ file: task.file, kind: null, error }], skips: [] }, format);
  return result;
}

// A file to read by path travels to a worker as one string, a letter for
// how it was found and the path, rather than as an object of five fields;
// the forced kind, the same for every task of a run, once per batch.
const FOUND = { D: { named: false, hint: null }, S: { named: false, hint: 'submission' }, N: { named: true, hint: null } };

function letterOf(task, kind) {
  if (task.path === undefined || task.file !== task.path || task.kind !== kind) return null;
  if (task.data !== undefined || task.error || task.skip) return null;
  if (task.named) return task.hint === null ? 'N' : null;
  return task.hint === null ? 'D' : task.hint === 'submission' ? 'S' : null;
}

/** The tasks of a batch as sent to a worker: { kind, tasks } of strings and objects. */
function packTasks(tasks) {
  const first = tasks.find((t) => t.path !== undefined);
  const kind = first === undefined ? null : first.kind;
  return {
    kind,
    tasks: tasks.map((t) => {
      const letter = letterOf(t, kind);
      return letter === null ? t : letter + t.path;
    }),
  };
}

/** The tasks of packTasks() again. */
function unpackTasks({ kind, tasks }) {
  return tasks.map((t) => (typeof t === 'string' ? { file: t.slice(1), path: t.slice(1), ...FOUND[t[0]], kind } : t));
}

/** One result for the results of a batch's parts, in order. */
function mergeResults(parts) {
  const result = emptyResult();
  if (parts.length === 0) return result;
  for (const p of parts) {
    result.segments.push(...p.segments);
    result.failures.push(...p.failures);
    result.skips.push(...p.skips);
    result.files += p.files;
    result.documents += p.documents;
    result.bytes += p.bytes;
  }
  return result;
}

module.exports = { runBatch, failedBatch, mergeResults, addParsed, emptyResult, packTasks, unpackTasks };
