'use strict';
// The text of an information table or an XBRL instance (read by parseXbrl
// and parseXbrlInstance) is made from the string and read a window at a time, the text before the open child of the
// root dropped. With windows of 64 bytes
// (set before the module loads) even small documents cross many of them,
// and window ends fall inside characters' UTF-8 sequences, surrogate pairs,
// line ends, tags and holdings larger than a window. Every outcome must be
// exactly the one read on the usual window, which holds these documents
// whole: the same result, or the same error, message and position.
process.env.EDGAR_XML_WINDOW_BYTES = '64';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const edgar = require('..');

const outcome = ([fn, xml]) => {
  try {
    return { value: edgar[fn](xml) };
  } catch (e) {
    return { error: { code: e.code, message: e.message } };
  }
};

// The outcomes of the same documents in a process on the usual window.
function onWholeWindow(docs) {
  const root = path.join(__dirname, '..');
  const script = `const edgar = require(${JSON.stringify(root)});
    const outcome = ${outcome.toString()};
    const docs = JSON.parse(require('node:fs').readFileSync(0, 'utf8'));
    process.stdout.write(JSON.stringify(docs.map(outcome)));`;
  const env = { ...process.env };
  delete env.EDGAR_XML_WINDOW_BYTES;
  return JSON.parse(execFileSync(process.execPath, ['-e', script], { input: JSON.stringify(docs), env, maxBuffer: 1 << 28 }));
}

const holding = (name, i = 1) =>
  `<infoTable><nameOfIssuer>${name}</nameOfIssuer><titleOfClass>COM</titleOfClass><cusip>${i}</cusip>` +
  `<value>${i}</value><shrsOrPrnAmt><sshPrnamt>5</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>` +
  '<investmentDiscretion>SOLE</investmentDiscretion>' +
  '<votingAuthority><Sole>1</Sole><Shared>0</Shared><None>0</None></votingAuthority></infoTable>';
// Every tag of a holding written with a prefix, declared on the holding
// when a URI is given.
const prefixed = (xml, p, uri) =>
  xml.replace(/<(\/?)/g, `<$1${p}:`).replace(`<${p}:infoTable>`, uri ? `<${p}:infoTable xmlns:${p}="${uri}">` : `<${p}:infoTable>`);
const table = (body, root = 'informationTable', attrs = '') => `<${root}${attrs}>\n${body}\n</${root}>`;
const many = (n, f) => Array.from({ length: n }, (_, i) => f(i)).join('\n');
// A piece of text placed at every offset across two windows and a little.
const atEveryOffset = (f) => Array.from({ length: 140 }, (_, pad) => f('x'.repeat(pad)));

// XBRL: facts before and after the contexts and units they name, with
// rewritten and multi-byte text, so that what a fact keeps must outlive the
// windows it was read from.
const XBRLI = 'http://www.xbrl.org/2003/instance';
const instance = (body) => `<xbrl xmlns="${XBRLI}" xmlns:xbrldi="http://xbrl.org/2006/xbrldi">\n${body}\n</xbrl>`;
const context = (id, pad = '') =>
  `<context id="${id}"><entity><identifier>${pad}0000320193</identifier><segment>` +
  `<xbrldi:explicitMember dimension="d:Ax&amp;${id}">m:M\u00e9${pad}</xbrldi:explicitMember></segment></entity>` +
  `<period><startDate>2023-01-01</startDate><endDate>2023-12-31</endDate></period></context>`;
const fact = (i, pad = '') =>
  `<v:F${i} xmlns:v="urn:v${i % 3}" contextRef="C${i % 5}" unitRef="U${i % 2}" decimals="-3">${pad}${i}&#x4e2d;\r\n</v:F${i}>`;
const unit = (id) => `<unit id="${id}"><divide><unitNumerator><measure>iso4217:USD</measure></unitNumerator>` +
  `<unitDenominator><measure>shares&amp;</measure></unitDenominator></divide></unit>`;

const tables = [
  ['holdings larger than a window', [table(many(40, (i) => holding(`ISSUER ${i} `.repeat(i % 7 + 1), i)))]],
  ['one holding far larger than a window', [table(holding('N'.repeat(5000)) + holding('after'))]],
  ['a multi-byte character at every window end', atEveryOffset((pad) => table(holding(`${pad}\u00e9\u4e2d${pad}\u00ff`) + holding('z')))],
  ['a surrogate pair at every window end', atEveryOffset((pad) => table(holding(`${pad}\u{1F600}${pad}\u{10FFFF}`) + holding('z')))],
  ['lone surrogates at every window end', atEveryOffset((pad) => table(holding(`${pad}\ud83d${pad}\ude00x`)))],
  ['a CRLF at every window end, in text and between tags', atEveryOffset((pad) => table(holding(`${pad}A\r\nB`) + `\r\n${pad}\r\n` + holding('C\rD')))],
  ['references and CDATA at every window end', atEveryOffset((pad) => table(holding(`${pad}AT&amp;T &#x4e2d;<![CDATA[<x>]]>`)))],
  ['a prolog, root tag and epilog larger than a window', [
    `<?xml version="1.0" encoding="UTF-8"?>\n<!-- ${'c'.repeat(300)} -->\n<?pi ${'p'.repeat(200)}?>\n` +
      `<t:informationTable xmlns:t="urn:${'u'.repeat(200)}" ${many(20, (i) => `a${i}="v&amp;${i}"`)}>\n` +
      `${many(10, (i) => prefixed(holding(`I${i}`, i), 't'))}\n</t:informationTable>\n<!-- ${'e'.repeat(300)} -->\n`,
  ]],
  ['namespaces declared in holdings and on the root, windows apart', [
    table(many(30, (i) => (i % 4 === 0 ? prefixed(holding(`K${i}`, i), 'k') : prefixed(holding(`N${i}`, i), `h${i % 3}`, `urn:h${i % 2}`))),
      'r', ' xmlns:k="urn:k"'),
  ]],
  ['faults after many windows, placed by line and column', [
    table(`${many(30, (i) => holding(`\u00e9${i}`, i))}<a></b>`),
    table(`${many(30, (i) => holding(`\u{1F600}\r\n${i}`, i))}\n  \u0001`),
    table(`${many(30, (i) => holding(`${i}`, i))}<h1:infoTable/>`),
    table(`${many(30, (i) => holding(`${i}`, i))}<infoTable a="1" a="2"/>`),
    table(`${many(30, (i) => holding(`${i}`, i))}<infoTable>&bogus;</infoTable>`),
    `${table(many(30, (i) => holding(`${i}`, i)))}<x/>`,
    `${table(many(30, (i) => holding(`${i}`, i)))}<!-- \u0001 -->`,
    `${table(many(30, (i) => holding(`${i}`, i)))}\n${'  '.repeat(40)}&#0;`,
    table(many(30, (i) => holding(`${i}`, i))).replace(/<\/informationTable>$/, ''),
    table(`${many(30, (i) => holding(`${i}`, i))}<infoTable>${'x'.repeat(300)}`).replace(/<\/informationTable>$/, ''),
  ]],
  ['faults in the root tag and the prolog beyond the first window', [
    `<!-- ${'c'.repeat(200)} --><informationTable ${'b="1" '.repeat(30)}b="2">${holding('x')}</informationTable>`,
    `<?xml version="1.0"?><!-- ${'c'.repeat(200)} -- --><informationTable/>`,
    `${'\n'.repeat(100)}<informationTable xmlns:p="" />`,
    `<!-- ${'c'.repeat(200)} -->`,
  ]],
  ['a fault after holdings that the reader left out', [
    table(`${many(30, (i) => holding(`${i}`, i).replace('<cusip>', '<cusipX>').replace('</cusip>', '</cusipX>'))}<a></b>`),
  ]],
];

const instances = [
  ['XBRL: facts before and after their contexts and units', [
    instance(many(20, (i) => fact(i)) + many(5, (i) => context(`C${i}`)) + unit('U0') + unit('U1') + many(20, (i) => fact(i + 20))),
  ]],
  ['XBRL: multi-byte text at every window end', atEveryOffset((pad) => instance(fact(1, `${pad}\u{1F600}`) + context('C1', pad) + unit('U1')))],
  ['XBRL: a text block larger than a window', [
    instance(context('C0') + `<v:T xmlns:v="urn:v" contextRef="C0">${'&lt;p&gt;text \u00e9 '.repeat(200)}</v:T>`),
  ]],
  ['XBRL: rewritten attribute values after others on the same fact', [
    instance(context('C1') + unit('U1') + many(20, (i) =>
      `<v:R${i} xmlns:v="urn:v" id="f${i}" decimals="-3" unitRef="U&#x31;" contextRef="C&#49;">${i}</v:R${i}>`)),
  ]],
  ['XBRL: facts read after their contexts and units, which are then defined again', [
    instance(many(5, (i) => context(`C${i}`)) + unit('U0') + unit('U1') + many(20, (i) => fact(i)) + context('C1', 'late') +
      unit('U0').replace('shares', 'units') + many(5, (i) => fact(i + 20))),
  ]],
  ['XBRL: faults after many windows', [
    instance(many(20, (i) => fact(i)) + many(5, (i) => context(`C${i}`)) + '<a></b>'),
    instance(many(5, (i) => context(`C${i}`)) + unit('U0') + unit('U1') + many(20, (i) => fact(i)) + '<a></b>'),
    `${instance(many(20, (i) => fact(i)) + context('C0'))}<late/>`,
  ]],
];

// The whole instance: what parseXbrl reads, and the records only it keeps
// (namespaces declared inside a child, dimensions, tuples, footnotes, the
// dei summary), in children that cross windows.
const LINK = 'xmlns:link="http://www.xbrl.org/2003/linkbase" xmlns:xlink="http://www.w3.org/1999/xlink"';
const whole = (body) => `<xbrl xmlns="${XBRLI}" xmlns:xbrldi="http://xbrl.org/2006/xbrldi" ${LINK}>\n${body}\n</xbrl>`;
const dimensional = (id, pad = '') =>
  `<context id="${id}" xmlns:ax="urn:axis${pad}"><entity><identifier scheme="s">0000320193</identifier><segment>` +
  `<xbrldi:typedMember dimension="ax:T${pad}"><ax:v> ${pad}\u00e9 </ax:v></xbrldi:typedMember></segment></entity>` +
  `<period><forever/></period><scenario><xbrldi:explicitMember dimension="ax:D" xmlns:m="urn:m${pad}">m:M${pad}</xbrldi:explicitMember>` +
  `</scenario></context>`;
const tuple = (n, pad = '') => `<t:T xmlns:t="urn:t" id="t${pad.length}">${Array.from({ length: n }, (_, i) => (i % 3 === 2
  ? `<t:Inner><t:F contextRef="C1" unitRef="U1" decimals="0" id="n${i}">${pad}${i}</t:F></t:Inner>`
  : `<t:F contextRef="C${i % 2}" xsi:nil="true" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">${pad}\u4e2d</t:F>`)).join('')}</t:T>`;
const footnotes = (pad = '') => `<link:footnoteLink xlink:type="extended">` +
  `<link:loc xlink:type="locator" xlink:label="a" xlink:href="#f${pad.length}"/>` +
  `<link:footnote xlink:type="resource" xlink:label="n" xml:lang="en" id="n1">${pad}<p xmlns="http://www.w3.org/1999/xhtml">` +
  `one <b>\u00e9</b></p> two${pad}</link:footnote><link:footnoteArc xlink:type="arc" xlink:from="a" xlink:to="n"/></link:footnoteLink>`;
const dei = (ref) => `<dei:EntityRegistrantName xmlns:dei="http://xbrl.sec.gov/dei/2023" contextRef="${ref}">Name of ${ref}</dei:EntityRegistrantName>`;
const wholeInstances = [
  ['XBRL, whole: dimensions, tuples, footnotes and the dei summary before the contexts they name', [
    whole(dei('D1') + dei('P') + tuple(12) + footnotes() + many(20, (i) => fact(i)) +
      '<link:schemaRef xlink:type="simple" xlink:href="s&amp;.xsd"/>' + dimensional('D1') + many(5, (i) => context(`C${i}`)) +
      unit('U0') + unit('U1') + '<context id="P"><entity><identifier scheme="s">1</identifier></entity><period><instant>2023-12-31</instant></period></context>'),
  ]],
  ['XBRL, whole: namespaces, typed members and XHTML footnotes at every window end', atEveryOffset((pad) =>
    whole(dimensional('D1', pad) + footnotes(pad) + context('C1') + unit('U1') + fact(1, pad)))],
  ['XBRL, whole: a tuple and a footnote link each larger than several windows', [
    whole(context('C0') + context('C1') + unit('U1') + tuple(60, 'p'.repeat(30)) + footnotes('q'.repeat(500)) + fact(1)),
  ]],
  ['XBRL, whole: faults and failures in late children', [
    whole(many(20, (i) => fact(i)) + tuple(10) + dimensional('D1') + '<a></b>'),
    whole(many(20, (i) => fact(i)) + footnotes() + '<context id="x"><entity></context>'),
    `${whole(many(20, (i) => fact(i)) + many(5, (i) => context(`C${i}`)))}<late/>`,
    whole(many(20, (i) => fact(i)) + `<link:footnoteLink>${'<link:footnote xlink:label="n">x</link:footnote>'.repeat(300)}` +
      `${many(300, (i) => `<link:loc xlink:label="a" xlink:href="#f${i}"/>`)}<link:footnoteArc xlink:from="a" xlink:to="n"/></link:footnoteLink>`),
  ]],
];

const cases = [
  ...tables.map(([name, docs]) => [name, docs.map((xml) => ['parseForm13FTable', xml])]),
  ...instances.map(([name, docs]) => [name, docs.map((xml) => ['parseXbrl', xml])]),
  ...instances.map(([name, docs]) => [`${name} (whole instance)`, docs.map((xml) => ['parseXbrlInstance', xml])]),
  ...wholeInstances.map(([name, docs]) => [name, docs.map((xml) => ['parseXbrlInstance', xml])]),
];

test('outcomes on windows of 64 bytes are those on a window holding the whole text', async (t) => {
  const docs = cases.flatMap(([, d]) => d);
  const expected = onWholeWindow(docs);
  let at = 0;
  for (const [name, group] of cases) {
    const want = expected.slice(at, at + group.length);
    at += group.length;
    await t.test(name, () => {
      group.forEach((xml, i) => assert.deepStrictEqual(outcome(xml), want[i], `document ${i}`));
    });
  }
});
