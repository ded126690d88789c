#!/usr/bin/env node
'use strict';
// Builds the addon with AddressSanitizer and UndefinedBehaviorSanitizer into
// build-asan/ (the normal build/ stays as it is) and runs the whole
// `node --test` suite against it, with the sanitizer runtimes preloaded into
// node, which is not instrumented itself.
//
// ASan and UBSan abort the process that hits them. LeakSanitizer checks
// every test process at exit; its reports are written to build-asan/logs
// and only leaks allocated by the addon fail the run, because node leaves
// some of its own allocations behind when a process ends in process.exit().
//
//   node fuzz/asan/test.js              build, then run test/*.test.js
//   node fuzz/asan/test.js --no-build   run against the existing build-asan/
//   node fuzz/asan/test.js test/x.test.js ...   run only these files
const { spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const stage = path.join(root, 'build-asan');
const addon = path.join(stage, 'build', 'Release', 'edgar_xml.node');
const logs = path.join(stage, 'logs');

const args = process.argv.slice(2);
const build = !args.includes('--no-build');
const tests = args.filter((a) => a !== '--no-build');

// The runtimes must be the ones of the compiler that built the addon.
const runtime = (name) => execFileSync('g++', [`-print-file-name=${name}`], { encoding: 'utf8' }).trim();

function stageTree() {
  // node-gyp builds into <dir>/build, so the sanitizer build gets its own
  // directory that links back to the project's sources.
  fs.mkdirSync(stage, { recursive: true });
  for (const name of ['binding.gyp', 'src', 'scripts']) {
    const link = path.join(stage, name);
    fs.rmSync(link, { recursive: true, force: true });
    fs.symlinkSync(path.join('..', name), link);
  }
}

function buildAddon() {
  stageTree();
  // -O1 keeps the stacks readable and the run fast; the sanitizers stop at
  // the first finding instead of printing and going on.
  const flags = '-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1';
  const env = { ...process.env, CC: 'gcc', CXX: 'g++', CXXFLAGS: flags, CFLAGS: flags, LDFLAGS: '-fsanitize=address,undefined' };
  const r = spawnSync(process.execPath, [path.join(root, 'scripts', 'build.js'), `--directory=${stage}`, '--jobs=max'], {
    cwd: root,
    env,
    stdio: 'inherit',
  });
  if (r.status !== 0) process.exit(r.status === null ? 1 : r.status);
}

function sanitizerEnv() {
  const preload = [runtime('libasan.so'), runtime('libubsan.so')];
  for (const lib of preload) {
    if (!fs.existsSync(lib)) throw new Error(`sanitizer runtime not found: ${lib} (install the gcc sanitizer libraries)`);
  }
  return {
    ...process.env,
    LD_PRELOAD: preload.join(':'),
    // exitcode=0: a leak is judged from the log below instead of failing
    // the process (abort_on_error still makes every other report fatal).
    // malloc_context_size=12: allocation stacks stop in node's own frames
    // past the addon; full depth makes LeakSanitizer take minutes to sort
    // the leaks of a big process (tsc) through V8's JIT frames.
    ASAN_OPTIONS: `detect_leaks=1:abort_on_error=1:exitcode=0:malloc_context_size=12:check_initialization_order=1:log_path=${logs}/asan`,
    UBSAN_OPTIONS: `print_stacktrace=1:halt_on_error=1:abort_on_error=1:log_path=${logs}/ubsan`,
    EDGAR_XML_ADDON: addon,
  };
}

// A run that silently loaded the normal build would prove nothing.
function checkLoaded(env) {
  const probe = `require(${JSON.stringify(root)});` +
    `const maps = require('fs').readFileSync('/proc/self/maps', 'utf8');` +
    `if (!maps.includes(${JSON.stringify(addon)}) || !maps.includes('libasan')) { console.error('sanitizer build not loaded'); process.exitCode = 1; }`;
  const r = spawnSync(process.execPath, ['-e', probe], { env, stdio: 'inherit' });
  if (r.status !== 0) process.exit(1);
}

// Reads the sanitizer logs: every ASan or UBSan report counts, a leak only
// when one of its frames lies in the addon. A block allocated by V8's write
// barrier for its remembered sets is the heap's own bookkeeping, freed with
// the isolate that node leaves standing at process.exit(), whichever store
// (the addon's among them) happened to need a new slot set.
const V8_SLOT_SET = /#1 0x[0-9a-f]+ in v8::internal::(?:Heap::)?\w*(?:Barrier|SlotSet|RememberedSet)\w*\(/;
function judgeLogs() {
  const ours = (frame) => frame.includes('edgar::') || frame.includes('edgar_xml.node') || frame.includes(`${root}/src/`) || frame.includes('build-asan/src/');
  let failed = false;
  let foreign = 0;
  let shown = 0;
  for (const name of fs.existsSync(logs) ? fs.readdirSync(logs).sort() : []) {
    const text = fs.readFileSync(path.join(logs, name), 'utf8');
    const blocks = text.split(/\n(?=(?:Direct|Indirect) leak of )/);
    const head = blocks.shift();
    if (!/ERROR: LeakSanitizer/.test(head) || /ERROR: AddressSanitizer|runtime error:/.test(head)) {
      failed = true;
      console.error(`\n== ${name}\n${text}`);
      continue;
    }
    for (const block of blocks) {
      if (!V8_SLOT_SET.test(block) && block.split('\n').some(ours)) {
        failed = true;
        if (shown++ < 5) console.error(`\n== ${name}: leak in the addon\n${block}`);
      } else {
        foreign += 1;
      }
    }
  }
  if (shown > 5) console.error(`\n== ${shown - 5} more leak report(s) in the addon`);
  if (foreign) console.log(`# sanitizers: ignored ${foreign} leak report(s) without a frame in the addon (node's own, at process.exit())`);
  return !failed;
}

if (build) buildAddon();
if (!fs.existsSync(addon)) {
  console.error(`${addon} is missing; run without --no-build first`);
  process.exit(1);
}
fs.rmSync(logs, { recursive: true, force: true });
fs.mkdirSync(logs, { recursive: true });
const env = sanitizerEnv();
checkLoaded(env);
// The same files as npm test.
const suite = fs.readdirSync(path.join(root, 'test')).filter((f) => f.endsWith('.test.js')).sort().map((f) => path.join('test', f));
const run = spawnSync(process.execPath, ['--test', ...(tests.length ? tests : suite)], { cwd: root, env, stdio: 'inherit' });
const clean = judgeLogs();
if (!clean) console.error('# sanitizers: findings above');
process.exit(run.status === 0 && clean ? 0 : run.status || 1);
