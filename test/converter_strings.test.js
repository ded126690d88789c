'use strict';
// Texts that come again within one call get the JavaScript string already
// made for them. Every value must still be exactly its own text, whatever
// the mix of repeated and unique, short and long, ASCII and other texts.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseForm13FTable, parseXbrl } = require('..');

const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;');

test('many repeated and unique texts each keep their own value', () => {
  // Texts that differ only in their last byte, among them texts at the
  // 48-byte limit of the shared strings and just above it, texts equal in
  // their first bytes but not in length, the empty text, a reference and
  // non-ASCII letters.
  const long = 'L'.repeat(47);
  const titles = ['COM', 'AÇÕES', 'ABCDEFGH1', 'ABCDEFGH2', '0123456789ABCDEF', '0123456789ABCDEG', '0123456789ABCDEF0', '', 'A&B',
    `${long}1`, `${long}2`, `${long}12`, `${long}13`];
  const expected = [];
  const xml = [];
  for (let i = 0; i < 3000; i++) {
    const e = {
      nameOfIssuer: i % 3 === 0 ? 'THE SAME LONG ISSUER NAME INC' : `ISSUER ${i} ${'Ü'.repeat(i % 7)}`,
      titleOfClass: titles[i % titles.length],
      cusip: String(100000000 + i * 7),
      value: i,
      sharesOrPrintAmount: { amount: i, sharesOrPrintType: i % 2 ? 'SH' : 'PRN' },
      investmentDiscretion: ['SOLE', 'DFND', 'OTR'][i % 3],
      otherManager: [],
      votingAuthority: { sole: i, shared: 0, none: 1 },
    };
    expected.push(e);
    const title = e.titleOfClass === '' ? '<![CDATA[]]>' : escape(e.titleOfClass);
    xml.push(`<infoTable><nameOfIssuer>${e.nameOfIssuer}</nameOfIssuer><titleOfClass>${title}</titleOfClass>`
      + `<cusip>${e.cusip}</cusip><value>${i}</value><shrsOrPrnAmt><sshPrnamt>${i}</sshPrnamt>`
      + `<sshPrnamtType>${e.sharesOrPrintAmount.sharesOrPrintType}</sshPrnamtType></shrsOrPrnAmt>`
      + `<investmentDiscretion>${e.investmentDiscretion}</investmentDiscretion>`
      + `<votingAuthority><Sole>${i}</Sole><Shared>0</Shared><None>1</None></votingAuthority></infoTable>`);
  }
  assert.deepEqual(parseForm13FTable(`<informationTable>\n${xml.join('\n')}\n</informationTable>`), { entries: expected });
});

test('texts keep their values when a run of distinct texts pauses the sharing and repeated ones follow', () => {
  // The first holdings' texts are all distinct, so that looking them up
  // finds nothing and sharing pauses; then texts repeat, some of them made
  // while it was paused.
  const entries = [];
  for (let i = 0; i < 12000; i++) {
    const k = i < 3000 ? i : i % 50;
    entries.push({
      nameOfIssuer: `ISSUER ${k}`,
      titleOfClass: `CLASS ${k}`,
      cusip: String(100000000 + k),
      value: i,
      sharesOrPrintAmount: { amount: i, sharesOrPrintType: `T${k}` },
      investmentDiscretion: `D${k}`,
      otherManager: [],
      votingAuthority: { sole: i, shared: 0, none: 1 },
    });
  }
  const xml = entries.map((e) => `<infoTable><nameOfIssuer>${e.nameOfIssuer}</nameOfIssuer><titleOfClass>${e.titleOfClass}</titleOfClass>`
    + `<cusip>${e.cusip}</cusip><value>${e.value}</value><shrsOrPrnAmt><sshPrnamt>${e.value}</sshPrnamt>`
    + `<sshPrnamtType>${e.sharesOrPrintAmount.sharesOrPrintType}</sshPrnamtType></shrsOrPrnAmt>`
    + `<investmentDiscretion>${e.investmentDiscretion}</investmentDiscretion>`
    + `<votingAuthority><Sole>${e.value}</Sole><Shared>0</Shared><None>1</None></votingAuthority></infoTable>`);
  assert.deepEqual(parseForm13FTable(`<informationTable>${xml.join('')}</informationTable>`), { entries });
});

test('facts sharing a context each get its texts, in objects of their own', () => {
  const contexts = Array.from({ length: 40 }, (_, i) => `<xbrli:context id="c${i}"><xbrli:entity>
    <xbrli:identifier scheme="http://www.sec.gov/CIK">${String(i).padStart(10, '0')}</xbrli:identifier></xbrli:entity>
    <xbrli:period><xbrli:instant>2024-12-${String(1 + (i % 28)).padStart(2, '0')}</xbrli:instant></xbrli:period></xbrli:context>`);
  const facts = Array.from({ length: 400 }, (_, i) => `<us-gaap:Concept${i % 9}WithALongerName contextRef="c${i % 40}" unitRef="usd" decimals="-3">${i}</us-gaap:Concept${i % 9}WithALongerName>`);
  const doc = `<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:us-gaap="http://fasb.org/us-gaap/2024"
    xmlns:iso4217="http://www.xbrl.org/2003/iso4217">${contexts.join('')}
    <xbrli:unit id="usd"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit>${facts.join('\n')}</xbrli:xbrl>`;
  const r = parseXbrl(doc);
  assert.equal(r.facts.length, 400);
  r.facts.forEach((f, i) => {
    assert.deepEqual(f, {
      context: { entity: String(i % 40).padStart(10, '0'), segments: [], period: { instant: `2024-12-${String(1 + ((i % 40) % 28)).padStart(2, '0')}` } },
      concept: `Concept${i % 9}WithALongerName`,
      value: i,
      decimals: '-3',
      unit: 'iso4217:USD',
    });
  });
  assert.notEqual(r.facts[0].context, r.facts[40].context);
});

test('an empty text first in a record does not take the last text of the record before', () => {
  // A context without an identifier gives each of its facts the empty
  // entity, written first in the fact and right after the previous fact's
  // unit.
  const doc = `<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:us-gaap="http://fasb.org/us-gaap/2024">
    <xbrli:context id="c"><xbrli:entity></xbrli:entity><xbrli:period><xbrli:instant>2024-12-31</xbrli:instant></xbrli:period></xbrli:context>
    <xbrli:unit id="u"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit>
    <us-gaap:A contextRef="c" unitRef="u">1</us-gaap:A><us-gaap:B contextRef="c" unitRef="u">2</us-gaap:B></xbrli:xbrl>`;
  assert.deepEqual(parseXbrl(doc).facts.map((f) => f.context.entity), ['', '']);
});

test('contextRefs of more contexts than the shared strings hold each keep their own value', () => {
  const { parseXbrlInstance } = require('../xbrl');
  // Many contexts, named in an order that spreads them over the table, each
  // id also the key of its context; facts' ids and texts are all distinct.
  const n = 3000;
  const contexts = Array.from({ length: n }, (_, i) => `<xbrli:context id="ctx-${i}"><xbrli:entity>
    <xbrli:identifier scheme="s">1</xbrli:identifier></xbrli:entity><xbrli:period><xbrli:forever/></xbrli:period></xbrli:context>`);
  const ref = (k) => `ctx-${(k * 7919) % n}`;
  const facts = Array.from({ length: 3 * n }, (_, k) => `<us-gaap:A contextRef="${ref(k)}" id="f${k}">${k}</us-gaap:A>`);
  const r = parseXbrlInstance(`<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:us-gaap="http://fasb.org/us-gaap/2024">
    ${contexts.join('')}${facts.join('')}</xbrli:xbrl>`);
  assert.deepEqual(r.facts.map((f) => [f.contextRef, f.id, f.text]), facts.map((_, k) => [ref(k), `f${k}`, String(k)]));
  assert.deepEqual(Object.keys(r.contexts), Array.from({ length: n }, (_, i) => `ctx-${i}`));
});
