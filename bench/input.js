#!/usr/bin/env node
'use strict';
// node --expose-gc bench/input.js
//
// What a call costs before and around the XML reader: copying the argument
// out of its JavaScript string (as ASCII, with Latin-1 letters, and with
// characters beyond U+00FF early or late in the text, which makes the engine
// store it two bytes per character), and the peak memory of a first and a
// warm small call. The copy is timed alone through a call that fails at the
// first character; full calls on the same texts show it in context.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { infoTable } = require('./generate/info_table');
const { ownershipDocument } = require('./generate/ownership');
const { parseForm13FTable, parseOwnershipForm } = require('..');

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
function ms(fn, rounds) {
  const out = [];
  for (let r = 0; r < rounds; r++) {
    if (typeof gc === 'function') gc();
    const t0 = process.hrtime.bigint();
    fn();
    out.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  return median(out);
}
function peak(fn, file, mode) {
  const args = ['--expose-gc', path.join(__dirname, 'memory.js'), 'edgar-xml', fn, file];
  if (mode) args.push(mode);
  const r = spawnSync(process.execPath, args, { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(r.stderr);
  return JSON.parse(r.stdout).peak;
}
const mb = (b) => (b / 1e6).toFixed(2);

const ascii = infoTable({ holdings: 20000 });
// Names are long runs of ASCII with one letter beyond it here and there.
const first = ascii.indexOf('<nameOfIssuer>') + 14;
const last = ascii.lastIndexOf('<nameOfIssuer>') + 14;
const texts = {
  ascii,
  latin1: ascii.replace(/CORP/g, 'C\u00d8RP'),
  'wide-early': ascii.slice(0, first) + '\u2019' + ascii.slice(first),
  'wide-late': ascii.slice(0, last) + '\u2019' + ascii.slice(last),
};

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-input-'));
try {
  const rows = [];
  for (const [name, text] of Object.entries(texts)) {
    const faulty = `\u0001${text}`;
    const read = ms(() => {
      try {
        parseForm13FTable(faulty);
      } catch {}
    }, 21);
    const call = ms(() => parseForm13FTable(text), 9);
    const file = path.join(dir, `${name}.xml`);
    fs.writeFileSync(file, text);
    rows.push([name, (Buffer.byteLength(text) / 1e6).toFixed(2), read.toFixed(2), call.toFixed(2), mb(peak('parseForm13FTable', file))]);
  }
  console.log('\n10 MB information tables: the argument copy alone and a whole call, ms (medians); peak memory of a call, MB\n');
  console.log(['text', 'MB', 'copy', 'call', 'peak'].join('\t'));
  for (const r of rows) console.log(r.join('\t'));

  const form4 = ownershipDocument({ transactions: 3, holdings: 1, derivatives: 1, footnotes: 3, seed: 1000 });
  const xml = path.join(dir, 'form4.xml');
  const json = path.join(dir, 'form4.json');
  fs.writeFileSync(xml, form4);
  fs.writeFileSync(json, JSON.stringify(parseOwnershipForm(form4)));
  const floor = (mode) => {
    const r = spawnSync(process.execPath, ['--expose-gc', path.join(__dirname, 'memory.js'), 'JSON.parse', 'parseOwnershipForm', json, ...(mode ? [mode] : [])], { encoding: 'utf8' });
    return JSON.parse(r.stdout).peak;
  };
  const perCall = ms(() => {
    for (let i = 0; i < 1000; i++) parseOwnershipForm(form4);
  }, 15);
  console.log(`\nA small Form 4 (${form4.length} characters): ${(perCall).toFixed(1)} us per call; peak memory, MB\n`);
  console.log(['call', 'edgar-xml', 'JSON.parse'].join('\t'));
  for (const mode of ['', 'warm']) {
    console.log([mode || 'first', mb(peak('parseOwnershipForm', xml, mode)), mb(floor(mode))].join('\t'));
  }
} finally {
  fs.rmSync(dir, { recursive: true, force: true });
}
