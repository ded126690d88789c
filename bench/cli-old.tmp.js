'use strict';
// The command line against a one-thread loop over the same files. The loop
// reads each file and calls the function, in one process, timed inside it
// (its process start left out); the command is timed from its start to its
// exit, writing JSON Lines to /dev/null with a worker per core. Rounds
// alternate the two, medians are compared.
//
// A run of a few hundred milliseconds is mostly the start of Node.js and of
// the workers, so each side also runs the folder REPEAT times over (the
// loop reads the files again, the command is given the folder REPEAT
// times): the files per second of the extra passes, (REPEAT - 1) * files /
// (repeated time - single time), are the steady-state throughput, start-up
// costs cancelled out.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { ownershipDocument } = require('./generate/ownership');
const { xbrlInstance } = require('./generate/xbrl');

const ROOT = path.resolve(__dirname, '..');
const BIN = '/tmp/cliperf/old/bin/edgar-xml.js';
const REPEAT = 4;

const LOOP = `
const fs = require('node:fs');
const path = require('node:path');
const fn = require(${JSON.stringify(ROOT)})[process.argv[2]];
const dir = process.argv[1];
const files = fs.readdirSync(dir).sort().map((f) => path.join(dir, f));
const t0 = process.hrtime.bigint();
for (let pass = Number(process.argv[3]); pass > 0; pass--) for (const f of files) fn(fs.readFileSync(f, 'utf8'));
process.stdout.write(String(Number(process.hrtime.bigint() - t0) / 1e6));
`;

function workloads({ smoke, quick }) {
  return [
    {
      name: 'cli-form4-small',
      fn: 'parseOwnershipForm',
      files: smoke ? 50 : 5000,
      doc: (i) => ownershipDocument({ transactions: 3, holdings: 1, derivatives: 1, footnotes: 3, seed: 1000 + i }),
      target: 5,
    },
    {
      name: 'cli-xbrl-large',
      fn: 'parseXbrl',
      files: smoke ? 2 : quick ? 30 : 45,
      doc: (i) => xbrlInstance({ facts: smoke ? 500 : 20000, contexts: smoke ? 50 : 2000, seed: 7 + (i % 3) }),
      target: 8,
    },
  ];
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function timed(args) {
  const t0 = process.hrtime.bigint();
  const r = spawnSync(process.execPath, args, { encoding: 'utf8', maxBuffer: 1 << 20 });
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  if (r.status !== 0) throw new Error(`${args.join(' ')} failed with ${r.status}:\n${r.stderr}`);
  return { ms, stdout: r.stdout };
}

// Files per second of the passes beyond the first.
const steadyRate = (files, once, repeated) => ((REPEAT - 1) * files) / ((repeated - once) / 1000);

/**
 * Runs the command-line workloads in `dir`; returns rows of { name, files,
 * bytes, jobs, loopMs, loopWallMs, cliMs, loopRate, cliRate, startMs, target }.
 */
function runCliBench(o, dir, log) {
  const rounds = o.smoke ? 1 : o.quick ? 3 : 5;
  const jobs = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
  const rows = [];
  for (const w of workloads(o)) {
    const folder = path.join(dir, w.name);
    fs.mkdirSync(folder);
    let bytes = 0;
    for (let i = 0; i < w.files; i++) {
      const doc = w.doc(i);
      bytes += Buffer.byteLength(doc);
      fs.writeFileSync(path.join(folder, `${String(i).padStart(5, '0')}.xml`), doc);
    }
    log(`${w.name}: ${w.files} files, ${(bytes / 1e6).toFixed(1)} MB, ${rounds} round(s) of the loop and of edgar-xml --jobs ${jobs}, ` +
      `each over the folder once and ${REPEAT} times`);
    const loop = () => timed(['-e', LOOP, folder, w.fn, '1']);
    const loopRepeated = () => Number(timed(['-e', LOOP, folder, w.fn, String(REPEAT)]).stdout);
    const cli = () => timed([BIN, '-q', '-o', os.devNull, folder]).ms;
    const cliRepeated = () => timed([BIN, '-q', '-o', os.devNull, ...new Array(REPEAT).fill(folder)]).ms;
    const m = { loop: [], loopWall: [], loopRate: [], cli: [], cliRate: [] };
    // One unmeasured run of each warms the page cache.
    loop();
    cli();
    for (let r = 0; r < rounds; r++) {
      const l = loop();
      const c = cli();
      m.loop.push(Number(l.stdout));
      m.loopWall.push(l.ms);
      m.cli.push(c);
      m.loopRate.push(steadyRate(w.files, Number(l.stdout), loopRepeated()));
      m.cliRate.push(steadyRate(w.files, c, cliRepeated()));
    }
    // The floor of any whole run: a Node.js process that does nothing.
    const startMs = median(m.loop.map(() => timed(['-e', '0']).ms));
    rows.push({
      name: w.name, files: w.files, bytes, jobs, target: w.target, startMs,
      loopMs: median(m.loop), loopWallMs: median(m.loopWall), cliMs: median(m.cli),
      loopRate: median(m.loopRate), cliRate: median(m.cliRate),
    });
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return rows;
}

function printCli(rows) {
  const lines = [
    '| workload | files | MB | loop ms (in process) | loop ms (process) | edgar-xml ms (process) | whole run: loop in process / edgar-xml | ' +
      'steady files/s: loop | steady files/s: edgar-xml | steady: edgar-xml / loop |',
    '|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|',
  ];
  const targets = [];
  const verdict = (k, target) => `${k.toFixed(2)}x (target at least ${target}x) ${k >= target ? 'met' : 'MISSED'}`;
  for (const r of rows) {
    const whole = r.loopMs / r.cliMs;
    const steady = r.cliRate / r.loopRate;
    lines.push(`| ${r.name} | ${r.files} | ${(r.bytes / 1e6).toFixed(1)} | ${r.loopMs.toFixed(0)} | ${r.loopWallMs.toFixed(0)} | ${r.cliMs.toFixed(0)} | ` +
      `${whole.toFixed(2)}x | ${r.loopRate.toFixed(0)} | ${r.cliRate.toFixed(0)} | ${steady.toFixed(2)}x |`);
    targets.push(`- ${r.name}, edgar-xml --jobs ${r.jobs} against the one-thread loop: whole run ${verdict(whole, r.target)}; ` +
      `steady state ${verdict(steady, r.target)}; a Node.js process that does nothing takes ${r.startMs.toFixed(0)} ms, ` +
      `the loop in process ${r.loopMs.toFixed(0)} ms`);
  }
  const load = os.loadavg().map((x) => x.toFixed(1)).join(', ');
  console.log(`\nCommand line against a one-thread loop, median of the rounds (load average ${load} on ${os.cpus().length} cores)`);
  console.log('Whole run: the loop timed inside its process, edgar-xml from its start to its exit (Node.js and worker start included).');
  console.log(`Steady state: files per second of the passes beyond the first, from runs over the folder once and ${REPEAT} times.\n`);
  console.log(lines.join('\n'));
  console.log(`\n${targets.join('\n')}`);
}

module.exports = { runCliBench, printCli };

// `node bench/cli.js [--quick | --smoke]` runs only these workloads.
if (require.main === module) {
  const argv = process.argv.slice(2);
  const o = { smoke: argv.includes('--smoke'), quick: argv.includes('--quick') };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-bench-cli-'));
  try {
    printCli(runCliBench(o, dir, (s) => process.stderr.write(`${s}\n`)));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
