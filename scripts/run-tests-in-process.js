'use strict';
// Runs every test file given on the command line in this one process, for
// emulated runs where the kernel cannot start arm64 programs by itself.
// node:test collects the tests of all the files and sets a failing exit code
// when any of them fails.
//
// With EDGAR_ARM64_QEMU set (the qemu user-mode emulator), the arm64
// programs that the tests start by path (this node executable, the dump
// program) are started through it too. Only one started through a shell (a
// command string) cannot be caught here.
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const files = process.argv.slice(2);
if (files.length === 0) {
  console.error('usage: run-tests-in-process.js FILE...');
  process.exit(2);
}

// An ELF file for AArch64 (e_machine 183)?
const arm64Programs = new Map();
function isArm64Program(file) {
  if (typeof file !== 'string' || !file.includes('/')) return false;
  if (!arm64Programs.has(file)) {
    let yes = false;
    try {
      const head = Buffer.alloc(20);
      const fd = fs.openSync(file, 'r');
      try {
        yes = fs.readSync(fd, head, 0, 20, 0) === 20 && head.readUInt32BE(0) === 0x7f454c46 && head.readUInt16LE(18) === 183;
      } finally {
        fs.closeSync(fd);
      }
    } catch {
      yes = false;
    }
    arm64Programs.set(file, yes);
  }
  return arm64Programs.get(file);
}

const qemu = process.env.EDGAR_ARM64_QEMU;
if (qemu) {
  for (const name of ['spawn', 'spawnSync', 'execFile', 'execFileSync']) {
    const original = childProcess[name];
    childProcess[name] = function (file, args, ...rest) {
      if (!isArm64Program(file)) return original.call(this, file, args, ...rest);
      // (file, [args], [options], [callback]): args may be left out.
      if (Array.isArray(args)) return original.call(this, qemu, [file, ...args], ...rest);
      return original.call(this, qemu, [file], args, ...rest);
    };
  }
}

for (const file of files) require(path.resolve(file));
