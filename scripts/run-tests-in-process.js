'use strict';
// Runs every test file given on the command line in this one process, for
// emulated runs where the kernel cannot start arm64 programs by itself.
// node:test collects the tests of all the files and sets a failing exit code
// when any of them fails.
//
// With EDGAR_ARM64_QEMU set (the qemu user-mode emulator), the tests' own
// child processes of this node executable are started through it too, so
// the command-line tests still run. Only a node started through a shell
// (a command string) cannot be caught here.
const childProcess = require('node:child_process');
const path = require('node:path');

const files = process.argv.slice(2);
if (files.length === 0) {
  console.error('usage: run-tests-in-process.js FILE...');
  process.exit(2);
}

const qemu = process.env.EDGAR_ARM64_QEMU;
if (qemu) {
  for (const name of ['spawn', 'spawnSync', 'execFile', 'execFileSync']) {
    const original = childProcess[name];
    childProcess[name] = function (file, args, ...rest) {
      if (file !== process.execPath) return original.call(this, file, args, ...rest);
      // (file, [args], [options], [callback]): args may be left out.
      if (Array.isArray(args)) return original.call(this, qemu, [file, ...args], ...rest);
      return original.call(this, qemu, [file], args, ...rest);
    };
  }
}

for (const file of files) require(path.resolve(file));
