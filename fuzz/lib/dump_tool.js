'use strict';
// The tree dump program of fuzz/ (the reader built without Node), for tests
// that must hand the reader raw bytes or compare whole trees.
const { execFileSync, spawnSync } = require('node:child_process');
const path = require('node:path');

const fuzzDir = path.resolve(__dirname, '..');
const tool = path.join(fuzzDir, 'build', 'xml_dump');

function buildDumpTool() {
  execFileSync('make', ['-s', '-C', fuzzDir, 'dump'], { stdio: 'inherit' });
  return tool;
}

// Dumps many documents in one run: returns one output text per document.
function dumpAll(docs) {
  const parts = [];
  for (const d of docs) {
    const b = Buffer.isBuffer(d) ? d : Buffer.from(d, 'utf8');
    parts.push(Buffer.from(`${b.length}\n`), b);
  }
  const run = spawnSync(tool, ['--batch'], { input: Buffer.concat(parts), maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`xml_dump failed: ${run.stderr}`);
  const out = run.stdout;
  const results = [];
  let i = 0;
  while (i < out.length) {
    const nl = out.indexOf(10, i);
    const n = Number(out.subarray(i, nl).toString());
    results.push(out.subarray(nl + 1, nl + 1 + n).toString('utf8'));
    i = nl + 1 + n;
  }
  if (results.length !== docs.length) throw new Error('xml_dump answered a different number of documents');
  return results;
}

module.exports = { buildDumpTool, dumpAll };
