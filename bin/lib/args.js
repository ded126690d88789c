'use strict';
// Command-line options of edgar-xml.

const os = require('node:os');
const { KIND_NAMES, CSV_KINDS } = require('./kinds');

const USAGE = `usage: edgar-xml [options] PATH...

Parses SEC EDGAR XML filings and prints them as JSON. A PATH is a file, a
directory (searched recursively for *.xml files) or - for standard input.
One file gives its result as JSON; several give JSON Lines, one record per
file in input order: {"file","kind","result"} or {"file","kind","error"}.

options:
  --kind KIND      read every document as KIND: 13f, 13f-table, ownership
                   or xbrl (default: detected from each document)
  --csv            write CSV, one row per 13F holding or XBRL fact
  -o, --output FILE  write to FILE instead of standard output
  -j, --jobs N     parse in N worker threads (default: number of cores)
  -q, --quiet      no progress line on standard error
  -h, --help       show this text
  -V, --version    show the version

exit codes: 0 every file parsed, 1 some files failed, 2 bad usage
`;

class UsageError extends Error {}

function defaultJobs() {
  return typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
}

// Options that take a value, by every name they go by.
const VALUE_OPTIONS = new Map([
  ['--kind', 'kind'], ['--output', 'output'], ['-o', 'output'], ['--jobs', 'jobs'], ['-j', 'jobs'],
]);
const FLAGS = new Map([
  ['--csv', 'csv'], ['--quiet', 'quiet'], ['-q', 'quiet'],
  ['--help', 'help'], ['-h', 'help'], ['--version', 'version'], ['-V', 'version'],
]);

/**
 * Reads the arguments (without node and the script). Throws UsageError.
 * Returns { paths, kind, csv, output, jobs, quiet, help, version }.
 */
function parseArgs(argv) {
  const o = { paths: [], kind: null, csv: false, output: null, jobs: null, quiet: false, help: false, version: false };
  let rest = false;
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (rest || arg === '-' || !arg.startsWith('-')) {
      o.paths.push(arg);
      continue;
    }
    if (arg === '--') {
      rest = true;
      continue;
    }
    const eq = arg.startsWith('--') ? arg.indexOf('=') : -1;
    const name = eq >= 0 ? arg.slice(0, eq) : arg;
    if (FLAGS.has(name) && eq < 0) {
      o[FLAGS.get(name)] = true;
    } else if (VALUE_OPTIONS.has(name)) {
      let value;
      if (eq >= 0) value = arg.slice(eq + 1);
      else if (i + 1 < argv.length) value = argv[++i];
      else throw new UsageError(`${name} needs a value`);
      o[VALUE_OPTIONS.get(name)] = value;
    } else {
      throw new UsageError(`unknown option ${arg}`);
    }
  }
  if (o.help || o.version) return o;

  if (o.kind !== null && !KIND_NAMES.includes(o.kind)) {
    throw new UsageError(`--kind must be one of ${KIND_NAMES.join(', ')}, not ${JSON.stringify(o.kind)}`);
  }
  if (o.csv && o.kind !== null && !CSV_KINDS.includes(o.kind)) {
    throw new UsageError(`--csv writes rows for ${CSV_KINDS.join(' and ')} only, not for --kind ${o.kind}`);
  }
  if (o.jobs === null) {
    o.jobs = defaultJobs();
  } else {
    if (!/^[1-9][0-9]*$/.test(o.jobs)) throw new UsageError(`--jobs must be a positive whole number, not ${JSON.stringify(o.jobs)}`);
    o.jobs = Number(o.jobs);
  }
  if (o.output === '') throw new UsageError('--output needs a file name');
  if (o.paths.length === 0) throw new UsageError('no PATH given');
  if (o.paths.filter((p) => p === '-').length > 1) throw new UsageError('standard input (-) can be read only once');
  return o;
}

module.exports = { parseArgs, UsageError, USAGE, defaultJobs };
