'use strict';
// Long arguments are copied out of their string in pieces, each as Latin-1
// or as UTF-16 depending on what the string holds, and converted to UTF-8 by
// the module. Whatever the string's make-up, the text the reader sees must be
// the same: lone surrogates as U+FFFD, pairs whole even where a piece ends
// between their halves, and fault positions counted in characters.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseForm13FTable } = require('..');

// More than one piece (65,536 units), and a few pieces for the mixed cases.
const LONG = 70000;

function table(name, after = '') {
  return (
    `<informationTable><infoTable><nameOfIssuer>${name}</nameOfIssuer><titleOfClass>C</titleOfClass><cusip>1</cusip>` +
    '<value>1</value><shrsOrPrnAmt><sshPrnamt>5</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>' +
    '<investmentDiscretion>SOLE</investmentDiscretion>' +
    `<votingAuthority><Sole>1</Sole><Shared>0</Shared><None>0</None></votingAuthority></infoTable>${after}</informationTable>`
  );
}
const nameOf = (xml) => parseForm13FTable(xml).entries[0].nameOfIssuer;
// The same characters held two bytes per character: slicing keeps the
// representation of the string sliced.
const twoByte = (s) => `\u0100${s}`.slice(1);

const texts = [
  ['ASCII', 'A'.repeat(LONG * 3)],
  ['Latin-1 letters throughout', 'CAF\u00c9 \u00d8RE\u00ff '.repeat(LONG / 2)],
  ['a character beyond Latin-1 in the first piece', `\u2019${'B'.repeat(LONG * 2)}`],
  ['a character beyond Latin-1 only in the last piece', `${'\u00e9B'.repeat(LONG)}\u2019`],
  ['two-byte string with nothing beyond Latin-1', twoByte('\u00e9 N'.repeat(LONG))],
  ['pairs across every piece end, even offset', '\u{1F600}'.repeat(LONG * 2)],
  ['pairs across every piece end, odd offset', `x${'\u{10FFFF}'.repeat(LONG * 2)}`],
  ['lone lead surrogates, one at a piece end', `${'\ud83d'.repeat(LONG)}x`],
  ['lone trail surrogates, one at a piece start', `x${'\ude00'.repeat(LONG)}`],
  ['a lead surrogate before the last unit', `${'y'.repeat(LONG * 2)}\ud800`],
  ['every length of UTF-8 mixed', 'a\u00e9\u0800\u4e2d\ufffd\u{10000}\ud800b\udc00'.repeat(LONG / 8)],
];

test('long names come back as the characters written, lone surrogates replaced', async (t) => {
  for (const [label, name] of texts) {
    await t.test(label, () => assert.equal(nameOf(table(name)), name.toWellFormed()));
  }
});

test('a fault after long text is placed by characters', async (t) => {
  const withLines = ['lines across pieces', 'ab\u00e9\r\n\u{1F600}\n'.repeat(LONG / 4)];
  for (const [label, name] of [...texts, withLines]) {
    await t.test(label, () => {
      // Pairs and replaced surrogates count once each.
      const lastLine = [...name.toWellFormed().split(/\r\n|\n/).pop()];
      assert.throws(() => parseForm13FTable(`<r>\n${name}\u0001</r>`), (err) => {
        assert.equal(err.code, 'GenericFailure');
        const line = 2 + name.split(/\r\n|\n/).length - 1;
        assert.match(err.message, new RegExp(` at ${line}:${lastLine.length + 1}$`));
        return true;
      });
    });
  }
});

test('a worker thread reads long arguments with helpers of its own, and exits cleanly', async () => {
  const { Worker } = require('node:worker_threads');
  const name = texts[1][1];
  const source = `
    const { parentPort, workerData } = require('node:worker_threads');
    const { parseForm13FTable } = require(${JSON.stringify(require.resolve('..'))});
    parentPort.postMessage(parseForm13FTable(workerData).entries[0].nameOfIssuer);`;
  const worker = new Worker(source, { eval: true, workerData: table(name) });
  const exited = new Promise((resolve) => worker.once('exit', resolve));
  assert.equal(await new Promise((resolve, reject) => worker.once('message', resolve).once('error', reject)), name);
  assert.equal(await exited, 0);
  // The main thread's helpers are untouched by the worker's end.
  assert.equal(nameOf(table(name)), name);
});
