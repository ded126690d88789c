'use strict';
// One run of the command: options, inputs, parsing (in a worker pool unless
// there is a single input), output in input order, summary, exit code.

const fs = require('node:fs');
const tty = require('node:tty');
const { parseArgs, UsageError, USAGE } = require('./args');
const { expandPaths, isDirectory, tasksOf, batchesOf, isArchive, peek, stdinTask } = require('./inputs');
const { parseFile } = require('./parse-file');
const { runBatch, failedBatch, mergeResults, addParsed, emptyResult, packTasks } = require('./batch');
const { startPool } = require('./pool');
const { Progress } = require('./progress');
const { StreamSink, DirectorySink, isDirectoryOutput } = require('./output');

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
    io.stderr.write(`${file}: ${code}: ${message}\n`);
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

  // Standard input is read whole unless it is an archive, which its first
  // bytes tell.
  const stdin = opts.paths.includes('-') ? peek(io.stdin) : null;
  const format = opts.csv ? 'csv' : 'jsonl';
  const walks = opts.paths.some(isDirectory);
  const [only] = opts.paths;
  const single = opts.paths.length === 1 && !walks && !isArchive(only === '-' ? (await stdin).head : only);

  const deliver = (result) => {
    stats.files += result.files;
    stats.documents += result.documents;
    stats.bytes += result.bytes;
    for (const f of result.failures) report(f.file, f.code, f.message);
    stats.skipped += result.skips.length;
    if (opts.verbose) {
      if (progress) progress.clear();
      for (const s of result.skips) io.stderr.write(`${s.file}: skipped: ${s.reason}\n`);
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

  // A signal ends the run after the write under way: no line is cut.
  let signal = null;
  let pool = null;
  const onSignal = (name) => {
    if (signal !== null) process.exit(EXIT_SIGNAL[name]);
    signal = name;
    if (pool) pool.stop();
  };
  const handlers = Object.keys(EXIT_SIGNAL).map((name) => [name, () => onSignal(name)]);
  for (const [name, h] of handlers) process.on(name, h);
  // A reader that goes away (a pipe into head) ends the run.
  for (const s of sink.streams) s.on('error', () => { if (pool) pool.stop(); });

  let fatal = null;
  try {
    if (single) {
      const task = only === '-'
        ? await stdinTask((await stdin).readAll, opts.kind)
        : { file: only, path: only, named: true, hint: null, kind: opts.kind };
      await deliver(singleResult(parseFile(task, format), format, opts, io));
    } else {
      // The workers are started first, so that they load while the
      // directories are walked.
      const size = walks || opts.paths.some((p) => p === '-' || isArchive(p)) ? opts.jobs : Math.min(opts.jobs, opts.paths.length);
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
      const source = tasksOf(inputs, { kind: opts.kind, stdin });
      walked(batchesOf(source, inputs.length, size));
      if (io.stderr.isTTY && !opts.quiet) progress = new Progress(io.stderr, inputs.every((i) => !i.archive) ? inputs.length : null);
      if (signal) pool.stop();
      try {
        await pool.done;
      } finally {
        await source.return();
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
    if (first.json !== undefined) chunks = pretty ? [JSON.stringify(JSON.parse(first.json.toString()), null, 2), '\n'] : [first.json, '\n'];
    else if (!first.error) chunks = [JSON.stringify(first.result, null, pretty ? 2 : 0) + '\n'];
    const segments = chunks.length === 0 ? [] : [{ sheet: 'jsonl', chunks, files: [first.file] }];
    return addParsed(emptyResult(), parsed, format, segments);
  }
  return addParsed(emptyResult(), parsed, format);
}

module.exports = { run, EXIT_OK, EXIT_FAILED, EXIT_USAGE };
