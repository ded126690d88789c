'use strict';
// The addon's JSON entries, which the command line uses for plain UTF-8
// documents: for the same document, the bytes they give must be exactly
// JSON.stringify of the function's result, and their errors the function's.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const edgar = require('..');
const { ownershipXml } = require('./helpers/ownership_document');
const { render, set } = require('./helpers/form13f_document');

const PAIRS = {
  parseForm13F: 'jsonForm13F',
  parseForm13FTable: 'jsonForm13FTable',
  parseOwnershipForm: 'jsonOwnershipForm',
  parseXbrl: 'jsonXbrl',
};

// What each path gives: the JSON text, or the error's code and message.
function outcome(run) {
  try {
    return { json: run() };
  } catch (err) {
    return { code: err.code, message: err.message };
  }
}
function assertSame(fn, xml) {
  const want = outcome(() => JSON.stringify(edgar[fn](xml)));
  const got = outcome(() => edgar[PAIRS[fn]](Buffer.from(xml)).toString('utf8'));
  assert.deepEqual(got, want);
  return want;
}

const XBRLI = 'http://www.xbrl.org/2003/instance';
const CONTEXT = '<context id="C"><entity><identifier scheme="http://www.sec.gov/CIK">0000320193</identifier></entity>' +
  '<period><instant>2024-01-01</instant></period></context>';
const xbrl = (...values) => `<xbrl xmlns="${XBRLI}" xmlns:x="urn:x">${CONTEXT}<unit id="U"><measure>iso4217:USD</measure></unit>` +
  values.map((v, i) => `<x:F${i} contextRef="C"${i % 2 ? ' unitRef="U" decimals="-3"' : ''}>${v}</x:F${i}>`).join('') + '</xbrl>';
const holding = (name, value) => `<infoTable><nameOfIssuer>${name}</nameOfIssuer><titleOfClass>COM</titleOfClass>` +
  `<cusip>000123456</cusip><value>${value}</value><shrsOrPrnAmt><sshPrnamt>50</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>` +
  '<investmentDiscretion>SOLE</investmentDiscretion><votingAuthority><Sole>50</Sole><Shared>0</Shared><None>0</None></votingAuthority></infoTable>';
const table = (...holdings) => `<informationTable>${holdings.join('')}</informationTable>`;

// Texts with every escape XML can carry (tab, line feed, carriage return as
// a reference, quote, backslash), characters of two to four bytes, the line
// and paragraph separators (JSON.stringify leaves them as they are) and a
// byte order mark inside a text.
const ESCAPES = 'a\t"b"\\c\nd&#xD;e &lt;&amp;&gt; \u00e9\u20ac\u{1F600} \u2028\u2029 \uFEFF\uFFFD end';

test('the JSON entries give exactly JSON.stringify of the result', async (t) => {
  const cases = [
    ['a Form 13F primary document', 'parseForm13F', render()],
    ['a 13F document with escapes in a text', 'parseForm13F', render(set('formData.coverPage.filingManager.name', 'X'))
      .replace('<name>X</name>', `<name>${ESCAPES}</name>`)],
    ['an information table', 'parseForm13FTable', table(holding('ACME', 1000), holding(ESCAPES, '9007199254740993'))],
    ['an empty information table', 'parseForm13FTable', table()],
    ['an information table of more than 1 MB of JSON', 'parseForm13FTable',
      table(...Array.from({ length: 6000 }, (_, i) => holding(`ISSUER ${i} \u00e9`, i * 1000)))],
    ['an ownership document', 'parseOwnershipForm', ownershipXml()],
    ['an ownership document with both tables and footnotes', 'parseOwnershipForm', ownershipXml({
      extra: '<nonDerivativeTable><nonDerivativeTransaction><securityTitle><value>Common</value></securityTitle>' +
        '<transactionDate><value>2024-03-01</value></transactionDate><transactionAmounts><transactionShares><value>123456789012345678</value>' +
        '</transactionShares><transactionPricePerShare><value>0.30000000000000004</value><footnoteId id="F1"/></transactionPricePerShare>' +
        '</transactionAmounts></nonDerivativeTransaction></nonDerivativeTable><derivativeTable/>' +
        `<footnotes><footnote id="F1">${ESCAPES}</footnote></footnotes>`,
    })],
    ['an XBRL instance with numbers at the edges of their formatting', 'parseXbrl', xbrl(
      '1e21', '1e+21', '999999999999999900000', '1e-7', '0.000001', '1.5e-7', '-0', '0', '0.1', '0.30000000000000004',
      '123456789012345678', '-9007199254740993', '9007199254740992', '1.7976931348623157e308', '5e-324', '2.2250738585072014e-308',
      '-123.456', '1e300', '1E-300', 'NaN', 'INF', '-inf', '12.50', '.5', '007', 'true', 'false', 'TRUE', '')],
    ['an XBRL instance with escapes in a text', 'parseXbrl', xbrl(ESCAPES, ` ${ESCAPES} `)],
    ['an XBRL instance without facts', 'parseXbrl', xbrl()],
  ];
  for (const dir of ['examples']) {
    for (const [file, fn] of [['form13f.xml', 'parseForm13F'], ['infotable.xml', 'parseForm13FTable'], ['form4.xml', 'parseOwnershipForm'], ['xbrl.xml', 'parseXbrl']]) {
      cases.push([`${dir}/${file}`, fn, fs.readFileSync(path.join(__dirname, '..', dir, file), 'utf8')]);
    }
  }
  for (const [name, fn, xml] of cases) {
    await t.test(name, () => assert.ok(assertSame(fn, xml).json !== undefined, 'reads without error'));
  }
});

test('numbers of every size are written as JavaScript writes them', () => {
  // Random bit patterns as doubles, written with their shortest digits or
  // with 17 significant digits, and random integers up to 2^63.
  let seed = 0x2545f491;
  const next = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0);
  const view = new DataView(new ArrayBuffer(8));
  const values = [];
  while (values.length < 3000) {
    view.setUint32(0, next());
    view.setUint32(4, next());
    const x = view.getFloat64(0);
    if (!Number.isFinite(x)) continue;
    values.push(values.length % 3 === 0 ? x.toPrecision(17) : String(x));
    values.push(String(BigInt.asIntN(64, (BigInt(next()) << 32n) | BigInt(next()))));
  }
  const json = assertSame('parseXbrl', xbrl(...values)).json;
  assert.ok(json.includes('e-'), 'exponent forms are among them');
});

test('the JSON entries fail as the functions do', async (t) => {
  const cases = [
    ['malformed XML', 'parseOwnershipForm', '<ownershipDocument><issuer></ownershipDocument>'],
    ['a required field missing', 'parseOwnershipForm', ownershipXml({ issuer: null })],
    ['a broken table', 'parseForm13FTable', table(holding('A', 1)).replace('</informationTable>', '')],
    ['a 13F document that is not one', 'parseForm13F', '<edgarSubmission/>'],
    ['an XBRL instance cut short', 'parseXbrl', xbrl('1').slice(0, -10)],
    ['an empty document', 'parseXbrl', ''],
  ];
  for (const [name, fn, xml] of cases) {
    await t.test(name, () => assert.ok(assertSame(fn, xml).code !== undefined, 'fails'));
  }
  for (const arg of ['<xbrl/>', undefined, new Uint16Array(4), [60]]) {
    assert.throws(() => edgar.jsonXbrl(arg), { code: 'InvalidArg' }, String(arg));
  }
});

test('the JSON entries are not part of the module interface', () => {
  assert.deepEqual(Object.keys(edgar), Object.keys(PAIRS));
  for (const name of Object.values(PAIRS)) assert.equal(typeof edgar[name], 'function', name);
});
