'use strict';
// Command-line options of edgar-xml.

const os = require('node:os');
const util = require('node:util');
const { KIND_NAMES } = require('./kinds');

const USAGE = `usage: edgar-xml [options] PATH...

Reads SEC EDGAR filings and writes them as JSON or CSV. A PATH is a file,
a directory or - for standard input (a FIFO, such as <(zcat FILE), is read
as standard input is). Each input may be
  an XML document      a Form 13F primary document or information table,
                       a Form 3/4/5 ownership document, an XBRL instance
                       (UTF-8, UTF-16, US-ASCII, ISO-8859-1, windows-1252)
  a full submission    a filing's .txt or a daily feed's .nc: every XML
                       document in it is read
  gzip                 any of the above gzipped (.gz)
  a tar archive        plain or gzipped (.tar, .tgz, .nc.tar.gz): its
                       members are read as they are unpacked
Directories are searched recursively for .xml, .txt, .nc, their .gz forms
and tar archives. Documents of no known kind found there, in submissions or
in archives are skipped and counted; a file named on the command line must
be of a known kind.

One XML document gives its result as JSON; anything else gives JSON Lines,
one record per document in input order: {"file","kind","result"} or
{"file","kind","error"}, with "document", "accessionNumber", "formType"
and "filingDate" for a document of a submission.

options:
  --kind KIND      read every document as KIND: 13f, 13f-table, ownership
                   or xbrl (default: detected from each document)
  --csv            write CSV rows instead of JSON; the sheet of each kind:
                     13f        one row per 13F primary document
                     13f-table  one row per holding of an information table
                     ownership  one row per entry of a Form 3/4/5 table
                     xbrl       one row per XBRL fact
                   to standard output or a FILE, the sheet of the first
                   document read (or of --kind); to a DIRECTORY, every
                   sheet as DIRECTORY/KIND.csv
  -o, --output FILE|DIRECTORY
                   write to FILE instead of standard output; with --csv, a
                   DIRECTORY (one that exists, or a name ending in /)
  --jsonl          JSON Lines even for a single document
  -j, --jobs N     parse in N worker processes (default: number of cores)
  -q, --quiet      no progress line or summary
  -v, --verbose    the summary always, and every skipped document
  -h, --help       show this text
  -V, --version    show the version

Failures go to standard error as FILE: CODE: message, and never stop the
run. A summary (files, documents, skipped, failed, MB, seconds) ends the
run there when it is a terminal.

exit codes: 0 every document read (skipped ones included), 1 some
failed, 2 bad usage, 130 or 143 stopped by SIGINT or SIGTERM

examples:
  edgar-xml --csv -o sheets/ edgar/daily/20250114.nc.tar.gz
  edgar-xml --kind ownership form4s/ | jq -c 'select(.result) | .result.issuer'
`;

class UsageError extends Error {}

function defaultJobs() {
  return typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
}

const OPTIONS = {
  kind: { type: 'string' },
  csv: { type: 'boolean' },
  output: { type: 'string', short: 'o' },
  jsonl: { type: 'boolean' },
  jobs: { type: 'string', short: 'j' },
  quiet: { type: 'boolean', short: 'q' },
  verbose: { type: 'boolean', short: 'v' },
  help: { type: 'boolean', short: 'h' },
  version: { type: 'boolean', short: 'V' },
};

// The option a parseArgs error is about, as the user wrote it: '-o, --output'
// in the message is the long name.
function optionOf(err) {
  const m = /'(?:-\w, )?(--?[\w-]+)/.exec(err.message);
  return m ? m[1] : null;
}

function usageError(err) {
  const name = optionOf(err);
  switch (err.code) {
    case 'ERR_PARSE_ARGS_UNKNOWN_OPTION':
      return new UsageError(`unknown option ${name}`);
    case 'ERR_PARSE_ARGS_INVALID_OPTION_VALUE':
      if (/does not take an argument/.test(err.message)) return new UsageError(`${name} takes no value`);
      return new UsageError(`${name} needs a value`);
    default:
      return new UsageError(err.message);
  }
}

/**
 * Reads the arguments (without node and the script). Throws UsageError.
 * Returns { paths, kind, csv, output, jsonl, jobs, quiet, verbose, help,
 * version }.
 */
function parseArgs(argv) {
  let parsed;
  try {
    parsed = util.parseArgs({ args: argv, options: OPTIONS, allowPositionals: true, strict: true });
  } catch (err) {
    if (err && typeof err.code === 'string' && err.code.startsWith('ERR_PARSE_ARGS_')) throw usageError(err);
    throw err;
  }
  const v = parsed.values;
  const o = {
    paths: parsed.positionals,
    kind: v.kind ?? null,
    csv: Boolean(v.csv),
    output: v.output ?? null,
    jsonl: Boolean(v.jsonl),
    jobs: v.jobs ?? null,
    quiet: Boolean(v.quiet),
    verbose: Boolean(v.verbose),
    help: Boolean(v.help),
    version: Boolean(v.version),
  };
  if (o.help || o.version) return o;

  if (o.kind !== null && !KIND_NAMES.includes(o.kind)) {
    throw new UsageError(`--kind must be one of ${KIND_NAMES.join(', ')}, not ${JSON.stringify(o.kind)}`);
  }
  if (o.csv && o.jsonl) throw new UsageError('--csv and --jsonl exclude each other');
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
