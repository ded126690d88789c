'use strict';
// Runs every test file given on the command line in this one process, for
// emulated runs where only the first process can be started under qemu.
// node:test collects the tests of all the files and sets a failing exit code
// when any of them fails.
const path = require('node:path');

const files = process.argv.slice(2);
if (files.length === 0) {
  console.error('usage: run-tests-in-process.js FILE...');
  process.exit(2);
}
for (const file of files) require(path.resolve(file));
