#!/usr/bin/env node
'use strict';
// Differential check of the XML reader against saxes. Seeded mutations of
// seed documents go to both; they must agree on accept or reject and, where
// both accept, on the whole tree.
//
//   npm run fuzz:diff -- --count N --seed S [--show K] [--save DIR]
//
// Documents with a document type declaration are refused by this reader by
// design (saxes reads them); those count as agreeing when the reader refuses
// them, with the DTD message or a fault that comes first.
//
// Known saxes deviation, counted apart: saxes trims the value of a namespace
// declaration before using it as the namespace name, so xmlns="u " binds
// "u" and xmlns:p=" " is taken as an undeclaration. The namespace name is the
// attribute's normalised value, untrimmed (Namespaces in XML 1.0, section 3),
// which is what this reader keeps.
const fs = require('node:fs');
const path = require('node:path');
const { buildDumpTool, dumpAll } = require('./lib/dump_tool');
const { saxesDump } = require('./lib/saxes_dump');
const { loadSeeds } = require('./lib/seeds');
const { rng, mutate } = require('./lib/mutate');

function options(argv) {
  const o = { count: 2000, seed: 1, show: 5, save: null };
  for (let i = 0; i < argv.length; i++) {
    const k = argv[i].replace(/^--/, '');
    if (!(k in o)) throw new Error(`unknown option ${argv[i]}`);
    o[k] = k === 'save' ? argv[++i] : Number(argv[++i]);
  }
  return o;
}

function compare(doc, ours, theirs) {
  const ourError = ours.startsWith('ERROR ') ? ours.slice(6).trim() : null;
  if (theirs.doctype) {
    return ourError !== null ? 'dtd' : 'the reader accepted a document with a document type declaration';
  }
  if (ourError !== null && theirs.error) return 'both-rejected';
  if (ourError !== null) return `the reader rejected (${ourError}), saxes accepted`;
  if (theirs.error) {
    if (/undefine prefix/.test(theirs.error.message) && /xmlns:[^\s=]+\s*=\s*("\s+"|'\s+')/.test(doc.text)) return 'saxes-trims';
    return `the reader accepted, saxes rejected (${theirs.error.message})`;
  }
  if (ours === theirs.dump) return 'same-tree';
  return trimNamespaces(ours) === trimNamespaces(theirs.dump) ? 'saxes-trims' : 'different trees';
}

// The dumps with the namespace fields of elements and attributes trimmed.
function trimNamespaces(dump) {
  return dump
    .split('\n')
    .map((line) => {
      const f = line.match(/^(E \d+ "(?:[^"\\]|\\.)*" )("(?:[^"\\]|\\.)*")(.*)$/) ||
        line.match(/^(A \d+ "(?:[^"\\]|\\.)*" )("(?:[^"\\]|\\.)*")(.*)$/);
      return f ? f[1] + JSON.stringify(JSON.parse(f[2]).trim()) + f[3] : line;
    })
    .join('\n');
}

function firstDifference(a, b) {
  const x = a.split('\n');
  const y = b.split('\n');
  for (let i = 0; i < Math.max(x.length, y.length); i++) {
    if (x[i] !== y[i]) return `line ${i + 1}:\n    reader: ${x[i]}\n    saxes:  ${y[i]}`;
  }
  return '';
}

function main() {
  const o = options(process.argv.slice(2));
  const seeds = loadSeeds();
  const r = rng(o.seed);
  const docs = [];
  for (let i = 0; i < o.count; i++) {
    const seed = seeds[i < seeds.length ? i : Math.floor(r() * seeds.length)];
    docs.push({ seed: seed.name, text: i < seeds.length ? seed.text : mutate(r, seed.text) });
  }
  buildDumpTool();
  const started = Date.now();
  const ours = dumpAll(docs.map((d) => d.text));
  const counts = { 'same-tree': 0, 'both-rejected': 0, dtd: 0, 'saxes-trims': 0 };
  const bad = [];
  docs.forEach((d, i) => {
    const theirs = saxesDump(d.text);
    const verdict = compare(d, ours[i], theirs);
    if (verdict in counts) counts[verdict]++;
    else bad.push({ d, i, verdict, ours: ours[i], theirs });
  });
  console.log(
    `fuzz:diff: ${o.count} documents from ${seeds.length} seeds (seed ${o.seed}, ${Date.now() - started} ms): ` +
      `${counts['same-tree']} accepted by both with the same tree, ${counts['both-rejected']} rejected by both, ` +
      `${counts.dtd} refused for a DTD, ${counts['saxes-trims']} where saxes trims a namespace name, ${bad.length} disagreements`,
  );
  for (const b of bad.slice(0, o.show)) {
    console.log(`\n#${b.i} (from ${b.d.seed}): ${b.verdict}`);
    console.log(`  document: ${JSON.stringify(b.d.text.length > 400 ? `${b.d.text.slice(0, 400)}...` : b.d.text)}`);
    if (b.verdict === 'different trees') console.log(`  first difference at ${firstDifference(b.ours, b.theirs.dump)}`);
  }
  if (o.save && bad.length > 0) {
    fs.mkdirSync(o.save, { recursive: true });
    for (const b of bad) fs.writeFileSync(path.join(o.save, `diff-${o.seed}-${b.i}.xml`), b.d.text);
    console.log(`\nsaved ${bad.length} documents to ${o.save}`);
  }
  console.log(`${o.count - bad.length} passed, ${bad.length} failed`);
  process.exitCode = bad.length === 0 ? 0 : 1;
}

main();
