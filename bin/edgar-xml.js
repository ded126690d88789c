#!/usr/bin/env node
'use strict';
// edgar-xml [options] PATH...  reads SEC EDGAR filings into JSON or CSV.
// `edgar-xml --help` lists the options.

const { run } = require('./lib/run');

// Standard input is made only when a PATH is '-': making it costs the
// start of every run a few milliseconds. Output goes to descriptor 1, which
// the workers write too; its stream is made only for --help and --version.
const io = {
  get stdin() { return process.stdin; },
  get stdout() { return process.stdout; },
  stdoutFd: 1,
  stderr: process.stderr,
};

run(process.argv.slice(2), io)
  .then((code) => {
    // Everything is written (the run waits for its output to drain): end
    // now rather than wait for the worker processes to wind down or for
    // standard input after a signal.
    process.exit(code);
  })
  .catch((err) => {
    process.stderr.write(`edgar-xml: ${err && err.stack ? err.stack : err}\n`);
    process.exitCode = 1;
  });
