#!/usr/bin/env node
'use strict';
// Soak: calls each of the four functions 100,000 times (--quick: 40,000)
// on realistic documents and on every kind of failure (non-string
// arguments, malformed XML, missing required elements, an exception
// rethrown from JSON.stringify), and measures memory after forced garbage
// collection at 50 even intervals. It fails when memory keeps growing once
// the warm-up is over.
//
//   npm run soak                full run
//   npm run soak -- --quick     a few seconds, for CI
//   npm run soak -- --calls N   N calls of each function
//
// Two figures are judged, each as the median of the last five samples less
// the median of the first five after the warm-up (the first fifth of the
// calls, in which V8 compiles, the allocator grows its arenas and the heap
// settles):
// - heapUsed, the live JavaScript values: a result, error or argument kept
//   alive by the module would grow it. Limit: 512 KiB and 4 bytes a call.
// - native, RSS less the V8 heap's committed size: memory of the addon, the
//   allocator and node outside the JavaScript heap. (RSS alone steps up by
//   16 MiB whenever V8 doubles its young generation, which is no leak; the
//   allocator's own drift is held still, see TUNABLE below.)
//   Limit: 3 MiB and 16 bytes a call.
// A figure fails when it exceeds both its floor and its rate. The floors
// cover the noise that does not grow with the number of calls (page and
// arena granularity, V8's late compilations: native wanders by up to
// 1 MiB between medians). The rates sit below the smallest leak that
// happens on every call: one lost allocation is at least a 32-byte block.
// Over the 320,000 calls after the warm-up of a full run the limit is
// 5 MiB; over the quick run's 128,000 it is 3 MiB, which a 48-byte leak on
// every call (8 MiB) or a lost element tree on one path still exceeds. A small leak on one rare path is below what any RSS figure
// can show: the LeakSanitizer run of the test suite (npm run test:asan)
// catches those.
const { spawnSync } = require('node:child_process');

const documents = require('./documents.js');

const MiB = 1024 * 1024;
const LIMITS = { heapUsed: { floor: 0.5 * MiB, perCall: 4 }, native: { floor: 3 * MiB, perCall: 16 } };
const SAMPLES = 50;
const WARM_UP = 0.2;

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i < 0 ? fallback : Number(process.argv[i + 1]);
}

function sample(calls) {
  global.gc();
  global.gc();
  const m = process.memoryUsage();
  return { calls, rss: m.rss, heapTotal: m.heapTotal, heapUsed: m.heapUsed, native: m.rss - m.heapTotal };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[s.length >> 1];
};
const mib = (b) => `${(b / MiB).toFixed(1)} MiB`;
// What a call gave, as one comparable text.
const signature = (o) => (o.ok ? 'ok' : `${o.error.name}: ${o.error.code}: ${o.error.message}`);

// Returns whether the soak passed.
function soak(perFunction) {
  const edgar = require('..');
  const byFunction = new Map(documents.FUNCTIONS.map((fn) => [fn, []]));
  for (const c of [...documents.callCases(), ...documents.corpusCases(3)]) byFunction.get(c.fn).push(c);

  // Every call must give what the first call of its case gave, so a soak
  // that quietly stopped exercising a path would be noticed.
  const first = new Map();
  for (const list of byFunction.values()) for (const c of list) first.set(c, signature(documents.outcome(edgar, c)));

  const step = Math.max(1, Math.floor(perFunction / SAMPLES));
  const samples = [sample(0)];
  const started = process.hrtime.bigint();
  const outcomes = { ok: 0, thrown: 0 };
  for (let k = 0; k < perFunction; k++) {
    for (const list of byFunction.values()) {
      const c = list[k % list.length];
      const o = documents.outcome(edgar, c);
      outcomes[o.ok ? 'ok' : 'thrown']++;
      if (signature(o) !== first.get(c)) {
        console.error(`${c.fn} / ${c.label}: call ${k} gave ${signature(o)}, the first call gave ${first.get(c)}`);
        return false;
      }
    }
    if ((k + 1) % step === 0) samples.push(sample((k + 1) * byFunction.size));
  }
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;

  const total = perFunction * byFunction.size;
  const settled = samples.filter((s) => s.calls >= WARM_UP * total);
  const head = settled.slice(0, 5);
  const tail = settled.slice(-5);
  console.log(
    `soak: ${perFunction} calls of each of ${byFunction.size} functions (${total} calls, ` +
      `${outcomes.ok} results, ${outcomes.thrown} thrown; ${byFunction.get('parseXbrl').length} cases a function) in ${seconds.toFixed(1)} s`,
  );
  console.log('   calls        rss  heapTotal   heapUsed     native');
  for (const s of samples.filter((_, i) => process.env.SOAK_ALL || i % 5 === 0 || i === samples.length - 1)) {
    console.log(`${String(s.calls).padStart(8)} ${[s.rss, s.heapTotal, s.heapUsed, s.native].map((b) => mib(b).padStart(10)).join(' ')}`);
  }
  let passed = true;
  const span = tail[tail.length - 1].calls - head[0].calls;
  for (const [key, { floor, perCall }] of Object.entries(LIMITS)) {
    const growth = median(tail.map((s) => s[key])) - median(head.map((s) => s[key]));
    const bad = growth > floor && growth > perCall * span;
    if (bad) passed = false;
    console.log(
      `${key}: ${mib(growth)} over ${span} calls after the warm-up, ${(growth / span).toFixed(2)} bytes a call ` +
        `(limit ${mib(Math.max(floor, perCall * span))}: ${mib(floor)} and ${perCall} bytes a call) ${bad ? 'FAIL' : 'ok'}`,
    );
  }
  const [a, z] = [samples[0], samples[samples.length - 1]];
  console.log(`memory: rss ${mib(a.rss)} at the start, ${mib(z.rss)} at the end; heapUsed ${mib(a.heapUsed)} and ${mib(z.heapUsed)}`);
  return passed;
}

// glibc raises its mmap threshold each time a large block is freed, so
// the arena of every new largest document stays in the heap and RSS climbs
// in steps for tens of thousands of calls before it levels off. A fixed
// threshold keeps RSS flat, and leaves a leak as visible as before.
const TUNABLE = 'glibc.malloc.mmap_threshold=131072';

// process.exitCode rather than process.exit(), so that a run under
// LeakSanitizer ends the way a normal process does.
if (typeof global.gc !== 'function' || !(process.env.GLIBC_TUNABLES || '').includes(TUNABLE)) {
  const tunables = [process.env.GLIBC_TUNABLES, TUNABLE].filter(Boolean).join(':');
  const r = spawnSync(process.execPath, ['--expose-gc', __filename, ...process.argv.slice(2)], {
    stdio: 'inherit',
    env: { ...process.env, GLIBC_TUNABLES: tunables },
  });
  process.exitCode = r.status === null ? 1 : r.status;
} else {
  process.exitCode = soak(option('--calls', process.argv.includes('--quick') ? 40000 : 100000)) ? 0 : 1;
}
