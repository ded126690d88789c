#!/usr/bin/env node
'use strict';
// edgar-xml [options] PATH...  reads SEC EDGAR filings into JSON or CSV.
// `edgar-xml --help` lists the options.

const { run } = require('./lib/run');

// Standard input is made only when a PATH is '-': making it costs the
// start of every run a few milliseconds.
const io = { get stdin() { return process.stdin; }, stdout: process.stdout, stderr: process.stderr };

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
