'use strict';
// Peak memory of one call, in a process of its own:
//   node --expose-gc bench/memory.js IMPLEMENTATION FUNCTION FILE [warm]
// The input is read and the implementation loaded first (and, with warm,
// called once on the same input); then the peak resident set is reset
// (Linux clear_refs) and one call is made. Prints the growth of the peak
// over the resident set just before the call, in bytes.
const fs = require('node:fs');
const { load } = require('./implementations');

function status(field) {
  const m = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(fs.readFileSync('/proc/self/status', 'utf8'));
  return m ? Number(m[1]) * 1024 : NaN;
}

const [impl, fn, file, mode] = process.argv.slice(2);
const input = fs.readFileSync(file, 'utf8');
const run = load(impl, fn);
if (mode === 'warm') run(input);
if (typeof gc === 'function') {
  gc();
  gc();
}
let exact = true;
try {
  fs.writeFileSync('/proc/self/clear_refs', '5');
} catch {
  exact = false;
}
const before = status('VmRSS');
const result = run(input);
const peak = exact ? status('VmHWM') : process.resourceUsage().maxRSS * 1024;
process.stdout.write(`${JSON.stringify({ peak: peak - before, exact, kept: typeof result })}\n`);
