#!/usr/bin/env node
'use strict';
// npm run bench [-- --quick | --smoke] [-- --only NAME[,NAME]] [--no-memory] [--no-cpp] [--no-cli]
// (BENCH_DEBUG=1 also prints every round's times)
//
// Generates the workloads into a temporary folder, checks that every
// implementation builds the same result, then times them in interleaved
// rounds after a warm-up, measures the peak memory of one call of each in a
// child process, and runs the C++ benchmark of the XML reader.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const v8 = require('node:v8');
const vm = require('node:vm');
const { spawnSync } = require('node:child_process');
const { workloads } = require('./workloads');
const { NAMES, extrasFor, load } = require('./implementations');
const { runCpp } = require('./cpp');
const { runCliBench, printCli } = require('./cli');
const { printTable, printTargets, printCpp } = require('./report');

function options(argv) {
  const o = { quick: false, smoke: false, only: null, memory: true, cpp: true, cli: true };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--quick') o.quick = true;
    else if (a === '--smoke') o.smoke = true;
    else if (a === '--no-memory') o.memory = false;
    else if (a === '--no-cpp') o.cpp = false;
    else if (a === '--no-cli') o.cli = false;
    else if (a === '--only') o.only = (argv[++i] || '').split(',').filter(Boolean);
    else if (a.startsWith('--only=')) o.only = a.slice(7).split(',').filter(Boolean);
    else throw new Error(`unknown option ${a}`);
  }
  o.warmup = o.smoke ? 0 : o.quick ? 2 : 3;
  o.rounds = o.smoke ? 1 : o.quick ? 5 : 11;
  // Rounds stop early (but never below three) once a workload has used
  // its time budget, so that the slow peers on the big documents do not
  // stretch the run.
  o.budgetMs = o.smoke ? 0 : o.quick ? 6000 : 30000;
  return o;
}

if (typeof globalThis.gc !== 'function') {
  v8.setFlagsFromString('--expose-gc');
  globalThis.gc = vm.runInNewContext('gc');
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const log = (s) => process.stderr.write(`${s}\n`);

// The inputs of one implementation: XML texts, or JSON texts for the floor.
function inputsFor(name, w) {
  return name === 'JSON.parse' ? w.json : w.docs;
}

// A round of a small document calls it again until the round has read
// ROUND_BYTES of XML: a single call of a few hundred microseconds, after a
// collection, times the timer and the decoders' first optimisation rather
// than the call (the small Form 4s are many documents already).
const ROUND_BYTES = 4e6;

// The names in an order fixed by the round's number (xorshift32), so that
// runs are repeatable.
function shuffled(names, round) {
  const out = [...names];
  let seed = (round + 1) * 0x9e3779b9;
  for (let i = out.length - 1; i > 0; i--) {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    const j = (seed >>> 0) % (i + 1);
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

function time(fn, inputs, repeat) {
  gc();
  const t0 = process.hrtime.bigint();
  for (let k = 0; k < repeat; k++) for (let i = 0; i < inputs.length; i++) fn(inputs[i]);
  return Number(process.hrtime.bigint() - t0) / 1e6;
}

function main() {
  const o = options(process.argv.slice(2));
  let list = workloads(o);
  if (o.only) {
    list = list.filter((w) => o.only.some((n) => w.name === n || w.name.startsWith(n)));
    if (list.length === 0) throw new Error(`no workload matches ${o.only.join(', ')}`);
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-bench-'));
  let failed = false;
  try {
    const results = [];
    for (const entry of list) {
      const w = { ...entry, docs: entry.docs() };
      w.bytes = w.docs.reduce((n, d) => n + Buffer.byteLength(d), 0);
      w.repeat = w.docs.length === 1 && !o.smoke ? Math.max(1, Math.ceil(ROUND_BYTES / w.bytes)) : 1;
      const names = NAMES.concat(extrasFor(w.fn));
      const fns = Object.fromEntries(names.map((n) => [n, load(n, w.fn)]));
      // Our results, whose JSON text is the floor's input; then every peer is
      // checked against them.
      const ours = w.docs.map((d) => fns['edgar-xml'](d));
      w.json = ours.map((r) => JSON.stringify(r));
      const mismatched = [];
      const checked = Math.min(w.docs.length, 200);
      for (const name of NAMES.slice(1)) {
        for (let i = 0; i < checked; i++) {
          if (JSON.stringify(fns[name](inputsFor(name, w)[i])) !== w.json[i]) {
            mismatched.push(name);
            break;
          }
        }
      }
      if (mismatched.length) {
        failed = true;
        log(`${w.name}: results differ from edgar-xml: ${mismatched.join(', ')}`);
      }
      // Files for the child processes and the C++ benchmark.
      if (w.docs.length === 1) {
        w.file = path.join(dir, `${w.name}.xml`);
        fs.writeFileSync(w.file, w.docs[0]);
      } else {
        w.file = path.join(dir, w.name);
        fs.mkdirSync(w.file);
        w.docs.forEach((d, i) => fs.writeFileSync(path.join(w.file, `${String(i).padStart(5, '0')}.xml`), d));
      }
      w.jsonFile = path.join(dir, `${w.name}.json`);
      fs.writeFileSync(w.jsonFile, w.json[0]);

      log(`${w.name}: ${(w.bytes / 1e6).toFixed(2)} MB of XML in ${w.docs.length} document(s)`);
      const ms = Object.fromEntries(names.map((n) => [n, []]));
      let started = 0;
      for (let r = 0; r < o.warmup + o.rounds; r++) {
        if (r === o.warmup) started = Date.now();
        if (r >= o.warmup + 3 && Date.now() - started > o.budgetMs) break;
        // A new order each round, so that no implementation always runs
        // first or always after the same one (a collection or a cache left
        // by the one before moves a call's time by several per cent).
        for (const name of shuffled(names, r)) {
          const t = time(fns[name], inputsFor(name, w), w.repeat);
          if (r >= o.warmup) ms[name].push(t);
        }
      }
      if (process.env.BENCH_DEBUG) log(JSON.stringify(Object.fromEntries(names.map((n) => [n, ms[n].map((t) => Math.round(t))]))));
      const perCall = w.docs.length * w.repeat;
      const row = { name: w.name, fn: w.fn, bytes: w.bytes, docs: w.docs.length, mismatched, rounds: ms['edgar-xml'].length, ms: {}, peak: {} };
      for (const n of names) row.ms[n] = median(ms[n]) / perCall;
      if (o.memory) {
        const first = w.docs.length === 1 ? w.file : path.join(w.file, '00000.xml');
        const peak = (n, warm) => {
          const input = n === 'JSON.parse' ? w.jsonFile : first;
          const args = ['--expose-gc', path.join(__dirname, 'memory.js'), n, w.fn, input, ...(warm ? ['warm'] : [])];
          const r = spawnSync(process.execPath, args, { encoding: 'utf8' });
          if (r.status !== 0) throw new Error(`memory run of ${n} on ${w.name} failed:\n${r.stderr}`);
          return JSON.parse(r.stdout).peak;
        };
        for (const n of names) row.peak[n] = peak(n, false);
        row.xmlBytes = fs.statSync(first).size;
        // A warm call, after one call of the same document, for the
        // workloads of many small documents.
        if (entry.perCall) row.warmPeak = { 'edgar-xml': peak('edgar-xml', true), 'JSON.parse': peak('JSON.parse', true) };
      }
      results.push(row);
      w.docs = null;
      w.json = null;
      list[list.indexOf(entry)] = w;
    }
    printTable(results, o);
    let cpp = null;
    if (o.cpp) {
      const inputs = list.map((w) => ({ name: w.name, path: w.file }));
      cpp = runCpp(inputs, o.smoke ? 1 : o.quick ? 5 : 11, log);
      if (cpp) printCpp(cpp);
    }
    if (o.cli && (!o.only || o.only.some((n) => n.startsWith('cli')))) printCli(runCliBench(o, dir, log));
    printTargets(results, cpp);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  if (failed) {
    log('some implementations built a different result (see above)');
    process.exitCode = 1;
  }
}

main();
