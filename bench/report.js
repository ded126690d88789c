'use strict';
// Prints the benchmark's results as Markdown tables and checks the targets.

const mb = (bytes) => (bytes / 1e6).toFixed(bytes < 1e6 ? 3 : 1);
const msText = (ms) => (ms < 1 ? ms.toFixed(3) : ms < 100 ? ms.toFixed(2) : ms.toFixed(0));
const x = (r) => `${r.toFixed(r < 10 ? 2 : 1)}x`;

function table(header, rows) {
  const lines = [`| ${header.join(' | ')} |`, `|${header.map((_, i) => (i === 0 ? '---' : '---:')).join('|')}|`];
  for (const r of rows) lines.push(`| ${r.join(' | ')} |`);
  return lines.join('\n');
}

function printTable(results, o) {
  const mode = o.smoke ? 'smoke' : o.quick ? 'quick' : 'full';
  const timing = results.map((r) => {
    const ours = r.ms['edgar-xml'];
    const size = r.docs > 1 ? `${mb(r.bytes / r.docs)} (x${r.docs})` : mb(r.bytes);
    const flag = (n) => (r.mismatched.includes(n) ? ' (differs!)' : '');
    return [r.name, size, String(r.rounds), msText(ours), ((r.bytes / r.docs) / 1e6 / (ours / 1e3)).toFixed(0),
      `${msText(r.ms['fast-xml-parser'])} (${x(r.ms['fast-xml-parser'] / ours)})${flag('fast-xml-parser')}`,
      `${msText(r.ms.saxes)} (${x(r.ms.saxes / ours)})${flag('saxes')}`,
      `${msText(r.ms['JSON.parse'])} (${x(ours / r.ms['JSON.parse'])})`];
  });
  console.log(`\nTime per call, median of the rounds (${mode} run)\n`);
  console.log(table(['workload', 'XML MB', 'rounds', 'edgar-xml ms', 'edgar-xml MB/s', 'fast-xml-parser ms (its time / ours)',
    'saxes ms (its time / ours)', 'JSON.parse floor ms (our time / its)'], timing));
  const withMemory = results.filter((r) => r.peak['edgar-xml'] !== undefined);
  if (withMemory.length) {
    console.log('\nPeak memory of one call, MB (growth of the peak resident set, child process per implementation)\n');
    console.log(table(['workload', 'edgar-xml', 'fast-xml-parser', 'saxes', 'JSON.parse floor', 'edgar-xml / floor'],
      withMemory.map((r) => [r.name, mb(r.peak['edgar-xml']), mb(r.peak['fast-xml-parser']), mb(r.peak.saxes),
        mb(r.peak['JSON.parse']), x(r.peak['edgar-xml'] / r.peak['JSON.parse'])])));
  }
  printInstanceReader(results);
}

// parseXbrlInstance (edgar-xml/xbrl) on the XBRL workloads, against
// parseXbrl and the peers, which all build parseXbrl's result.
function printInstanceReader(results) {
  const rows = results.filter((r) => r.ms['edgar-xml/xbrl'] !== undefined);
  if (!rows.length) return;
  const ratio = (theirs, ours) => (theirs === undefined || ours === undefined ? '' : x(theirs / ours));
  console.log('\nparseXbrlInstance (edgar-xml/xbrl) on the XBRL workloads: ms per call and peak MB, with others / parseXbrlInstance\n');
  console.log(table(['workload', 'parseXbrlInstance ms', 'parseXbrl ms', 'fast-xml-parser ms', 'saxes ms',
    'parseXbrlInstance peak MB', 'parseXbrl peak MB', 'fast-xml-parser peak MB', 'saxes peak MB'], rows.map((r) => {
    const ours = r.ms['edgar-xml/xbrl'];
    const peak = r.peak['edgar-xml/xbrl'];
    const mem = (n) => (r.peak[n] === undefined ? '' : `${mb(r.peak[n])} (${ratio(r.peak[n], peak)})`);
    return [r.name, msText(ours), `${msText(r.ms['edgar-xml'])} (${ratio(r.ms['edgar-xml'], ours)})`,
      `${msText(r.ms['fast-xml-parser'])} (${ratio(r.ms['fast-xml-parser'], ours)})`, `${msText(r.ms.saxes)} (${ratio(r.ms.saxes, ours)})`,
      peak === undefined ? '' : mb(peak), mem('edgar-xml'), mem('fast-xml-parser'), mem('saxes')];
  })));
}

// The targets, one row per workload: time against the JSON.parse floor,
// fast-xml-parser's time against ours, and peak memory against its floor,
// JSON.parse's own peak and never less than the XML's size (a call must hold
// the text it reads). Missing figures (a run with --only or --no-memory)
// show as "-".
const TARGETS = [
  { names: ['table-20k', 'table-100k'], time: 1.0, fxp: 25, memory: 1.5 },
  { names: ['xbrl-5k', 'xbrl-50k'], time: 0.8, fxp: 12, memory: 1.5 },
  { names: ['form4-small'], time: 1.0, fxp: 15, memory: 2, warm: true },
  { names: ['form4-large', 'form13f-managers'], time: 1.0, fxp: 25, memory: 2 },
];

function printTargets(results, cpp) {
  const rows = [];
  const verdict = (checks) => (checks.some((c) => c === false) ? 'MISSED' : checks.some((c) => c === undefined) ? '-' : 'met');
  const cell = (value, limit, atMost) => {
    if (value === undefined || Number.isNaN(value)) return ['-', undefined];
    const ok = atMost ? value <= limit : value >= limit;
    return [`${x(value)} (${atMost ? 'at most' : 'at least'} ${x(limit)})`, ok];
  };
  for (const t of TARGETS) {
    for (const name of t.names) {
      const r = results.find((w) => w.name === name || w.name.startsWith(`${name}-x`));
      if (!r) continue;
      const ours = r.ms['edgar-xml'];
      const [time, timeOk] = cell(ours / r.ms['JSON.parse'], t.time, true);
      const [fxp, fxpOk] = cell(r.ms['fast-xml-parser'] / ours, t.fxp, false);
      const peaks = t.warm ? r.warmPeak : r.peak;
      const memoryRatio = peaks && peaks['edgar-xml'] !== undefined
        ? peaks['edgar-xml'] / Math.max(peaks['JSON.parse'], r.xmlBytes) : undefined;
      const [memory, memoryOk] = cell(memoryRatio, t.memory, true);
      rows.push([r.name, time, fxp, `${memory}${t.warm && memory !== '-' ? ' warm call' : ''}`, verdict([timeOk, fxpOk, memoryOk])]);
    }
  }
  if (cpp) {
    const slowest = cpp.reduce((m, r) => Math.min(m, r.pugixml / r.ours), Infinity);
    const [speed, ok] = cell(slowest, 1, false);
    rows.push(['C++ reader alone, slowest workload', `${speed} of pugixml's speed`, '', '', verdict([ok])]);
  }
  const t20 = results.find((w) => w.name === 'table-20k');
  const t100 = results.find((w) => w.name === 'table-100k');
  if (t20 && t100) {
    const [time, timeOk] = cell(t100.ms['edgar-xml'] / t20.ms['edgar-xml'], 5, true);
    const grown = t100.peak['edgar-xml'] !== undefined ? t100.peak['edgar-xml'] / t20.peak['edgar-xml'] : undefined;
    // Five times the holdings: linear memory grows about five times.
    const [memory, memoryOk] = cell(grown, 5.5, true);
    rows.push(['growth, table-100k / table-20k', time, '', memory, verdict([timeOk, memoryOk])]);
  }
  if (rows.length === 0) return;
  console.log('\nTargets (ratios within this run)\n');
  console.log(table(['workload', 'time / JSON.parse floor', 'fast-xml-parser time / ours', 'peak memory / floor', 'verdict'], rows));
}

function printCpp(rows) {
  console.log('\nXML reader alone (C++, no Node) against pugixml parsing in place, one pass over the documents, median of the rounds\n');
  let ours = 0;
  let pugi = 0;
  let same = 0;
  const body = rows.map((r) => {
    ours += r.ours;
    pugi += r.pugixml;
    same += r.pugixml_ws;
    const speed = (ms) => r.bytes / 1e6 / (ms / 1e3);
    return [r.name, mb(r.bytes), speed(r.ours).toFixed(0), speed(r.pugixml).toFixed(0), x(r.pugixml / r.ours),
      speed(r.pugixml_ws).toFixed(0), x(r.pugixml_ws / r.ours)];
  });
  console.log(table(['workload', 'XML MB', 'edgar-xml MB/s', 'pugixml MB/s', 'edgar-xml / pugixml',
    'pugixml keeping whitespace text MB/s', 'edgar-xml / that'], body));
  const k = pugi / ours;
  const k2 = same / ours;
  // The target is per workload (the slowest one is in the targets table);
  // the sums only give the overall picture.
  console.log(`\n- all documents together: edgar-xml at ${x(k)} the speed of pugixml, ${x(k2)} of pugixml building the same tree`);
}

module.exports = { printTable, printTargets, printCpp };
