'use strict';
// One run of the command: options, inputs, parsing (in a worker pool when
// there are several inputs), output in input order, exit code.

const fs = require('node:fs');
const { parseArgs, UsageError, USAGE } = require('./args');
const { expandPaths, isDirectory } = require('./inputs');
const { parseFile } = require('./parse-file');
const { runPool } = require('./pool');
const { Progress } = require('./progress');
const { csvHeader } = require('./csv');
const { DESCRIPTIONS } = require('./kinds');

const EXIT_OK = 0;
const EXIT_FAILED = 1;
const EXIT_USAGE = 2;

function readAll(stream) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    stream.on('data', (c) => chunks.push(c));
    stream.on('end', () => resolve(Buffer.concat(chunks)));
    stream.on('error', reject);
  });
}

function once(emitter, event) {
  return new Promise((resolve, reject) => {
    const onError = (err) => { emitter.off(event, onEvent); reject(err); };
    const onEvent = () => { emitter.off('error', onError); resolve(); };
    emitter.once(event, onEvent);
    emitter.once('error', onError);
  });
}

function openOutput(file, stdout) {
  if (file === null) return stdout;
  const fd = fs.openSync(file, 'w');
  return fs.createWriteStream(null, { fd });
}

/**
 * Runs edgar-xml with the arguments argv; io = { stdin, stdout, stderr }.
 * Resolves to the exit code.
 */
async function run(argv, io) {
  let opts;
  try {
    opts = parseArgs(argv);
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

  const single = opts.paths.length === 1 && !isDirectory(opts.paths[0]);
  const inputs = expandPaths(opts.paths);
  const stdinInput = inputs.find((i) => i.stdin);
  if (stdinInput) stdinInput.data = await readAll(io.stdin);

  let out;
  try {
    out = openOutput(opts.output, io.stdout);
  } catch (err) {
    io.stderr.write(`edgar-xml: cannot write ${opts.output}: ${err.message}\n`);
    return EXIT_USAGE;
  }
  let outError = null;
  out.on('error', (err) => { outError = outError || err; });

  const mode = {
    kind: opts.kind,
    format: opts.csv ? 'csv' : single ? 'json' : 'jsonl',
    pretty: single && opts.output === null && Boolean(io.stdout.isTTY),
  };
  const progress = io.stderr.isTTY && !opts.quiet && inputs.length > 1
    ? new Progress(io.stderr, inputs.length) : null;

  let files = 0;
  let bytes = 0;
  let errors = 0;
  let csvKind = null;
  if (opts.csv && opts.kind !== null) {
    csvKind = opts.kind;
    out.write(csvHeader(csvKind));
  }

  const report = (file, error) => {
    errors += 1;
    if (progress) progress.clear();
    io.stderr.write(`${file}: ${error.code}: ${error.message}\n`);
  };

  const deliver = (r) => {
    if (outError) throw outError;
    files += 1;
    bytes += r.bytes;
    let chunk = r.chunk;
    if (r.error) {
      report(r.file, r.error);
    } else if (mode.format === 'csv') {
      if (csvKind === null) {
        csvKind = r.kind;
        out.write(csvHeader(csvKind));
      }
      if (r.kind !== csvKind) {
        chunk = null;
        report(r.file, {
          code: 'CsvKindMismatch',
          message: `this is ${DESCRIPTIONS[r.kind]}, while the CSV holds rows of ${DESCRIPTIONS[csvKind]}s`,
        });
      }
    }
    if (progress) progress.update(files, bytes, errors);
    if (chunk && chunk.length > 0 && !out.write(chunk)) return once(out, 'drain');
    return null;
  };

  let fatal = null;
  try {
    if (inputs.length === 1) {
      await deliver(parseFile(inputs[0], mode));
    } else {
      await runPool({
        count: inputs.length,
        taskAt: (i) => inputs[i],
        deliver,
        size: opts.jobs,
        window: Math.max(64, opts.jobs * 8),
        mode,
      });
    }
  } catch (err) {
    fatal = err;
  }
  if (progress) progress.stop();

  if (out !== io.stdout) {
    if (!outError) {
      out.end();
      await once(out, 'finish').catch((err) => { outError = outError || err; });
    }
  } else if (out.writableLength > 0 && !outError) {
    await once(out, 'drain').catch((err) => { outError = outError || err; });
  }

  fatal = fatal || outError;
  if (fatal) {
    // A reader that went away (a pipe into head) is no failure to report.
    if (fatal.code !== 'EPIPE') io.stderr.write(`edgar-xml: ${fatal.message}\n`);
    return EXIT_FAILED;
  }
  return errors > 0 ? EXIT_FAILED : EXIT_OK;
}

module.exports = { run, EXIT_OK, EXIT_FAILED, EXIT_USAGE };
