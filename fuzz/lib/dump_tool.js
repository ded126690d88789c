'use strict';
// The tree dump program of fuzz/ (the reader built without Node), for tests
// that must hand the reader raw bytes or compare whole trees. The scalar
// one has the reader's scanning forced onto 64-bit words (EDGAR_XML_SCALAR).
const { execFileSync, spawnSync } = require('node:child_process');
const path = require('node:path');

const fuzzDir = path.resolve(__dirname, '..');
// EDGAR_XML_DUMP names a dump program built elsewhere, such as the
// cross-built one that the arm64 tests run; its scalar twin sits beside it.
const prebuilt = process.env.EDGAR_XML_DUMP;
const tools = prebuilt
  ? { vector: path.resolve(prebuilt), scalar: `${path.resolve(prebuilt)}_scalar` }
  : { vector: path.join(fuzzDir, 'build', 'xml_dump'), scalar: path.join(fuzzDir, 'build', 'xml_dump_scalar') };

function buildDumpTool({ scalar = false } = {}) {
  if (!prebuilt) execFileSync('make', ['-s', '-C', fuzzDir, scalar ? 'dump-scalar' : 'dump'], { stdio: 'inherit' });
  return scalar ? tools.scalar : tools.vector;
}

// Dumps many documents in one run: returns one output text per document.
function dumpAll(docs, { scalar = false } = {}) {
  const tool = scalar ? tools.scalar : tools.vector;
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
