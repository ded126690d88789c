'use strict';
// The command line in long runs: a reader that goes away, signals, many
// workers on a slow pipe.

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '..');
const BIN = path.join(ROOT, 'bin', 'edgar-xml.js');

// A folder of many small documents, so that a run lasts a while.
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-bulk-'));
after(() => fs.rmSync(dir, { recursive: true, force: true }));
const form4 = fs.readFileSync(path.join(ROOT, 'examples', 'form4.xml'));
for (let i = 0; i < 400; i++) fs.writeFileSync(path.join(dir, `${String(i).padStart(4, '0')}.xml`), form4);

// Starts the command; resolves with its exit code, output and errors.
// onStdout(child, text so far) may act on the output as it comes.
function start(args, onStdout = () => {}) {
  const child = spawn(process.execPath, [BIN, ...args], { cwd: ROOT, stdio: ['ignore', 'pipe', 'pipe'] });
  let stdout = '';
  let stderr = '';
  child.stdout.setEncoding('utf8');
  child.stderr.setEncoding('utf8');
  child.stdout.on('data', (c) => { stdout += c; onStdout(child, stdout); });
  child.stdout.on('error', () => {});
  child.stderr.on('data', (c) => { stderr += c; });
  return new Promise((resolve) => {
    child.on('close', (code, signal) => resolve({ code, signal, stdout, stderr }));
  });
}

test('a reader that goes away after the first line ends the run quietly with exit code 0', async () => {
  const r = await start(['--jobs', '12', dir, dir, dir], (child) => child.stdout.destroy());
  assert.equal(r.code, 0);
  assert.equal(r.stderr, '');
});

// Stops a run with `signal` at its first output; checks that it ends with
// whole lines only, each of `kind`, fewer than `all`, and a summary that
// counts what was written.
async function stopAtFirstOutput(signal, code, args, kind, all) {
  let sent = false;
  const r = await start(args, (child, out) => {
    if (!sent && out.length > 0) {
      sent = true;
      child.kill(signal);
    }
  });
  assert.equal(r.code, code, r.stderr);
  assert.ok(r.stdout.endsWith('\n'), 'the last line is whole');
  const lines = r.stdout.split('\n').slice(0, -1);
  for (const line of lines) assert.equal(JSON.parse(line).kind, kind);
  assert.ok(lines.length < all, 'the run stopped early');
  const summary = r.stderr.match(new RegExp(`^edgar-xml: stopped by ${signal}: (\\d+) files?, \\d+ documents?, 0 skipped, 0 failed, [\\d.]+ MB in [\\d.]+ s\\n$`));
  assert.ok(summary, r.stderr);
  assert.equal(Number(summary[1]), lines.length, 'the summary counts the records written');
}

const SIGNALS = [['SIGINT', 130], ['SIGTERM', 143]];

test('SIGINT and SIGTERM: whole lines only, a summary, exit code 130 or 143', async (t) => {
  for (const [signal, code] of SIGNALS) {
    await t.test(signal, () => stopAtFirstOutput(signal, code, ['--jobs', '2', dir, dir, dir, dir, dir], 'ownership', 2000));
  }
});

test('a signal ends a run that waits for an input that never comes', { skip: process.platform === 'win32' }, async (t) => {
  const fifo = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-fifo-')), 'input');
  after(() => fs.rmSync(path.dirname(fifo), { recursive: true, force: true }));
  execFileSync('mkfifo', [fifo]);
  for (const [signal, code] of SIGNALS) {
    await t.test(signal, () => stopAtFirstOutput(signal, code, [path.join(dir, '0000.xml'), fifo], 'ownership', 2));
  }
});

test('many workers writing to a pipe that is read slowly: no listener warning', async () => {
  let paused = false;
  const r = await start(['--jobs', '14', dir, dir], (child) => {
    if (paused) return;
    paused = true;
    child.stdout.pause();
    setTimeout(() => child.stdout.resume(), 300);
  });
  assert.equal(r.code, 0, r.stderr);
  assert.equal(r.stderr, '');
  assert.equal(r.stdout.split('\n').length - 1, 800);
});

test('batches written by the workers in their turn and by the command come out in input order', async (t) => {
  const names = fs.readdirSync(dir).filter((f) => f.endsWith('.xml')).sort();
  const expected = [1, 2, 3].flatMap(() => names.map((f) => path.join(dir, f)));
  const out = path.join(os.tmpdir(), `edgar-xml-bulk-order-${process.pid}.jsonl`);
  after(() => fs.rmSync(out, { force: true }));
  for (const [name, args, read] of [
    ['to a pipe', [], (r) => r.stdout],
    ['to a file', ['-o', out], () => fs.readFileSync(out, 'utf8')],
  ]) {
    await t.test(name, async () => {
      const r = await start(['--jobs', '4', ...args, dir, dir, dir]);
      assert.equal(r.code, 0, r.stderr);
      assert.deepEqual(read(r).split('\n').slice(0, -1).map((line) => JSON.parse(line).file), expected);
    });
  }
});

test('a command killed outright leaves no worker behind and nothing on standard error', async () => {
  // The workers share the command's standard error: it closes once the last of them has ended.
  const r = await start(['--jobs', '4', dir, dir, dir, dir, dir], (child) => child.kill('SIGKILL'));
  assert.equal(r.signal, 'SIGKILL');
  assert.equal(r.stderr, '');
});

test('output large enough for the workers to write it themselves: a reader that goes away, signals', { timeout: 60000 }, async (t) => {
  const { xbrlInstance } = require('../bench/generate/xbrl');
  const large = path.join(dir, 'large');
  fs.mkdirSync(large);
  // About 1.2 MB of JSON Lines each.
  for (let i = 0; i < 8; i++) fs.writeFileSync(path.join(large, `${i}.xml`), xbrlInstance({ facts: 5000, contexts: 500, seed: i }));
  await t.test('a reader that goes away', async () => {
    const r = await start(['--jobs', '4', large, large], (child) => child.stdout.destroy());
    assert.equal(r.code, 0);
    assert.equal(r.stderr, '');
  });
  for (const [signal, code] of SIGNALS) {
    await t.test(signal, () => stopAtFirstOutput(signal, code, ['--jobs', '4', large, large, large, large], 'xbrl', 32));
  }
});
