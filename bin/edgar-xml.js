#!/usr/bin/env node
'use strict';
// edgar-xml [options] PATH...  reads SEC EDGAR filings into JSON or CSV.
// `edgar-xml --help` lists the options.

const { run } = require('./lib/run');

run(process.argv.slice(2), { stdin: process.stdin, stdout: process.stdout, stderr: process.stderr })
  .then((code) => {
    // After a signal nothing more is to be written: end without waiting
    // for the input that was being read.
    if (code >= 128) process.exit(code);
    process.exitCode = code;
  })
  .catch((err) => {
    process.stderr.write(`edgar-xml: ${err && err.stack ? err.stack : err}\n`);
    process.exitCode = 1;
  });
