'use strict';
// One run of the command: options, inputs, parsing (in a worker pool unless
// there is a single input), output in input order, summary, exit code.

const fs = require('node:fs');
const tty = require('node:tty');
const { parseArgs, UsageError, USAGE } = require('./args');
const { expandPaths, isDirectory, isStream, openStream, tasksOf, batchesOf, isArchive, peek, streamTask } = require('./inputs');
const { parseFile } = require('./parse-file');
const { runBatch, failedBatch, mergeResults, addParsed, emptyResult, packTasks } = require('./batch');
const { startPool } = require('./pool');
const { Progress } = require('./progress');
const { StreamSink, DirectorySink, isDirectoryOutput } = require('./output');
const { stringified, RESULT_TOO_LARGE } = require('./format');
const { MAX_STRING_LENGTH } = require('node:buffer').constants;

const EXIT_OK = 0;
const EXIT_FAILED = 1;
const EXIT_USAGE = 2;
const EXIT_SIGNAL = { SIGINT: 130, SIGTERM: 143 };

function openSink(opts, io, mismatch) {
  if (opts.output !== null && isDirectoryOutput(opts.output)) {
    if (!opts.csv) throw new UsageError(`--output ${opts.output} is a directory, which only --csv writes into`);
    try {
      fs.mkdirSync(opts.output, { recursive: true });
    } catch (err) {
      throw new UsageError(`cannot write ${opts.output}: ${err.message}`);
    }
    return new DirectorySink(opts.output, { kind: opts.kind });
  }
  // Standard output is written as its descriptor when there is one: its
  // stream, once made, would set a pipe non-blocking for every process
  // that shares it, the workers included.
  let target = io.stdoutFd === undefined ? io.stdout : { fd: io.stdoutFd, close: false };
  if (opts.output !== null) {
    try {
      target = { fd: fs.openSync(opts.output, 'w'), close: true };
    } catch (err) {
      throw new UsageError(`cannot write ${opts.output}: ${err.message}`);
    }
  }
  return new StreamSink(target, { csv: opts.csv, kind: opts.kind, mismatch });
}

// While no worker is ready, the main thread reads a batch itself only when
// its files are small: one large XBRL instance would keep it from handing
// batches to the workers that start meanwhile.
const INLINE_BYTES = 256 << 10;

function inlineBytes(tasks) {
  let bytes = 0;
  for (const t of tasks) {
    if (t.data !== undefined) bytes += t.data.length;
    else if (t.path !== undefined) bytes += fileSize(t.path);
  }
  return bytes;
}

function fileSize(p) {
  try {
    return fs.statSync(p).size;
  } catch {
    return 0; // its read reports why
  }
}

// Names and messages may hold line breaks and terminal escapes (an
// archive's member can be called anything): on standard error each report
// stays one line of plain text.
const CONTROL = /[\x00-\x1F\x7F-\x9F]/g;
const ESCAPES = { '\n': '\\n', '\r': '\\r', '\t': '\\t' };

function printable(text) {
  return text.replace(CONTROL, (c) => ESCAPES[c] ?? `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`);
}

function plural(n, word) {
  return `${n} ${word}${n === 1 ? '' : 's'}`;
}

/**
 * Runs edgar-xml with the arguments argv; io = { stdin, stdout, stderr,
 * stdoutFd? } (stdoutFd: standard output's descriptor, written instead of
 * the stream where given). Resolves to the exit code.
 */
async function run(argv, io) {
  const started = process.hrtime.bigint();
  let opts;
  let sink;
  const stats = { files: 0, documents: 0, skipped: 0, failed: 0, bytes: 0 };
  let progress = null;

  const report = (file, code, message) => {
    stats.failed += 1;
    if (progress) progress.clear();
    io.stderr.write(`${printable(`${file}: ${code}: ${message}`)}\n`);
  };
  try {
    opts = parseArgs(argv);
    if (!opts.help && !opts.version) sink = openSink(opts, io, (file, message) => report(file, 'CsvKindMismatch', message));
  } catch (err) {
    if (!(err instanceof UsageError)) throw err;
    io.stderr.write(`edgar-xml: ${err.message}\n\n${USAGE}`);
    return EXIT_USAGE;
  }
  if (opts.help) {
    io.stdout.write(USAGE);
    return EXIT_OK;
  }
  if (opts.version) {
    io.stdout.write(`${require('../../package.json').version}\n`);
    return EXIT_OK;
  }

  // Standard input, a FIFO or a device is opened once and read whole
  // unless it is an archive, which its first bytes tell.
  const streams = new Map();
  const opened = (p) => {
    if (!streams.has(p)) streams.set(p, peek(p === '-' ? io.stdin : openStream(p)));
    return streams.get(p);
  };
  const format = opts.csv ? 'csv' : 'jsonl';
  const walks = opts.paths.some(isDirectory);
  const [only] = opts.paths;
  const lone = opts.paths.length === 1 && !walks;
  const streamed = lone && isStream(only);

  const deliver = (result) => {
    stats.files += result.files;
    stats.documents += result.documents;
    stats.bytes += result.bytes;
    for (const f of result.failures) report(f.file, f.code, f.message);
    stats.skipped += result.skips.length;
    if (opts.verbose) {
      if (progress) progress.clear();
      for (const s of result.skips) io.stderr.write(`${printable(`${s.file}: skipped: ${s.reason}`)}\n`);
    }
    if (progress) progress.update(stats);
    const waits = [];
    for (const segment of result.segments) {
      // A worker that kept its output writes it once this returns.
      if (segment.chunks === null) {
        sink.admit(segment);
        continue;
      }
      const w = sink.write(segment);
      if (w && !waits.includes(w)) waits.push(w);
    }
    return waits.length === 0 ? null : waits.length === 1 ? waits[0] : Promise.all(waits);
  };

  // A signal ends the run after the write under way: no line is cut. So
  // does a reader that goes away (a pipe into head). Once stopped, nothing
  // waits for an input any longer (a stream whose writer is slow, or has
  // not come): untilStopped(promise) resolves to undefined then.
  let signal = null;
  let pool = null;
  let stopped;
  const stopping = new Promise((resolve) => { stopped = resolve; });
  const untilStopped = (promise) => Promise.race([promise, stopping]);
  const stop = () => {
    stopped();
    if (pool) pool.stop();
  };
  const onSignal = (name) => {
    if (signal !== null) process.exit(EXIT_SIGNAL[name]);
    signal = name;
    stop();
  };
  const handlers = Object.keys(EXIT_SIGNAL).map((name) => [name, () => onSignal(name)]);
  for (const [name, h] of handlers) process.on(name, h);
  for (const s of sink.streams) s.on('error', stop);

  let fatal = null;
  try {
    const input = streamed ? await untilStopped(opened(only)) : null;
    if (input === undefined) {
      // stopped before the input's first bytes came
    } else if (lone && !isArchive(streamed ? input.head : only)) {
      const task = streamed
        ? await untilStopped(streamTask(only, input.readAll, opts.kind))
        : { file: only, path: only, named: true, hint: null, kind: opts.kind };
      if (task !== undefined) await deliver(singleResult(parseFile(task, format), format, opts, io));
    } else {
      // The workers are started first, so that they load while the
      // directories are walked.
      const size = walks || opts.paths.some((p) => isStream(p) || isArchive(p)) ? opts.jobs : Math.min(opts.jobs, opts.paths.length);
      let walked;
      const listed = new Promise((resolve) => { walked = resolve; });
      pool = startPool({
        next: async () => (await listed)(),
        deliver,
        failed: (tasks, error) => failedBatch(tasks, error, format),
        merge: mergeResults,
        size: Math.max(1, size),
        window: Math.max(16, size * 4),
        args: [format],
        pack: packTasks,
        output: sink.fd === null ? null : {
          fd: sink.fd,
          sheet: () => sink.written,
          write: (result) => result.segments.forEach((s) => s.sheet === sink.written && sink.put(null, s.chunks)),
        },
        inline: (tasks, only) => (only || inlineBytes(tasks) <= INLINE_BYTES ? runBatch(tasks, format) : null),
      });
      const inputs = expandPaths(opts.paths);
      const source = tasksOf(inputs, { kind: opts.kind, opened });
      walked(batchesOf(source, inputs.length, size));
      if (io.stderr.isTTY && !opts.quiet) progress = new Progress(io.stderr, inputs.every((i) => !i.archive) ? inputs.length : null);
      if (signal) pool.stop();
      try {
        await pool.done;
      } finally {
        // The walk or archive under way ends, unless it waits for an input.
        await untilStopped(source.return());
      }
    }
  } catch (err) {
    fatal = err;
  }
  for (const [name, h] of handlers) process.off(name, h);
  if (progress) progress.stop();
  await sink.finish(io.stdoutFd === undefined ? io.stdout : null);
  fatal = fatal || sink.error;

  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  if (signal !== null || opts.verbose || (progress !== null && !(fatal && fatal.code === 'EPIPE'))) {
    io.stderr.write(`edgar-xml: ${signal ? `stopped by ${signal}: ` : ''}${plural(stats.files, 'file')}, ` +
      `${plural(stats.documents, 'document')}, ${stats.skipped} skipped, ${stats.failed} failed, ` +
      `${(stats.bytes / 1e6).toFixed(1)} MB in ${seconds.toFixed(2)} s\n`);
  }
  if (signal !== null) return EXIT_SIGNAL[signal];
  if (fatal) {
    // A reader that went away (a pipe into head) is no failure to report.
    if (fatal.code === 'EPIPE') return EXIT_OK;
    io.stderr.write(`edgar-xml: ${fatal.message}\n`);
    return EXIT_FAILED;
  }
  return stats.failed > 0 ? EXIT_FAILED : EXIT_OK;
}

// The output of a single input: the result itself as JSON when it is one
// XML document read without error, records otherwise.
function singleResult(parsed, format, opts, io) {
  const [first] = parsed.records;
  if (format === 'jsonl' && !opts.jsonl && parsed.records.length === 1 && first.document === undefined) {
    const pretty = opts.output === null && (io.stdoutFd === undefined ? Boolean(io.stdout.isTTY) : tty.isatty(io.stdoutFd));
    let chunks = [];
    if (first.json !== undefined) {
      // Indented only where the text fits a string; else as it was made.
      const text = pretty && first.json.length <= MAX_STRING_LENGTH ? stringified(JSON.parse(first.json.toString()), 2) : null;
      chunks = [text ?? first.json, '\n'];
    } else if (!first.error) {
      const text = stringified(first.result, pretty ? 2 : 0);
      if (text === null) {
        first.error = RESULT_TOO_LARGE;
        delete first.result;
      } else {
        chunks = [text, '\n'];
      }
    }
    const segments = chunks.length === 0 ? [] : [{ sheet: 'jsonl', chunks, files: [first.file] }];
    return addParsed(emptyResult(), parsed, format, segments);
  }
  return addParsed(emptyResult(), parsed, format);
}

module.exports = { run, EXIT_OK, EXIT_FAILED, EXIT_USAGE };
