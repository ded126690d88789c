'use strict';
// Information tables and XBRL instances are read one child of the root at a
// time, each child's nodes released once it is read. What a child hands out
// must outlive that release, and the whole text must still read well before
// anything is returned.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseForm13FTable, parseXbrl } = require('..');

const TABLE_PREFIX = 'Failed to parse Form 13F table: ';

// A holding whose texts all need rewriting (references, CDATA, line ends),
// written with its own namespace prefix so that the declaration, too, lives
// and dies with the holding.
function rewrittenHolding(i) {
  const p = `h${i % 3}`;
  const el = (name, text) => `<${p}:${name}>${text}</${p}:${name}>`;
  return (
    `<${p}:infoTable xmlns:${p}="urn:holding:${i % 5}" note="a&amp;b\r\n${i}">` +
    el('nameOfIssuer', `AT&amp;T ${i}`) +
    el('titleOfClass', `COM\r\nCL ${i}`) +
    el('cusip', `<![CDATA[${String(i).padStart(9, '0')}]]>`) +
    el('value', `${i}`) +
    `<${p}:shrsOrPrnAmt>${el('sshPrnamt', `${i * 10}`)}${el('sshPrnamtType', 'S&#72;')}</${p}:shrsOrPrnAmt>` +
    el('investmentDiscretion', 'SO&#x4C;E') +
    el('otherManager', `${i % 7},&#51;`) +
    `<${p}:votingAuthority>${el('Sole', '1')}${el('Shared', '0')}${el('None', '0')}</${p}:votingAuthority>` +
    `</${p}:infoTable>`
  );
}

test('texts rewritten in one holding stay intact while later holdings are read', () => {
  const n = 3000;
  const xml = `<informationTable>\n${Array.from({ length: n }, (_, i) => rewrittenHolding(i)).join('\n  ')}\n</informationTable>`;
  const got = parseForm13FTable(xml).entries;
  assert.equal(got.length, n);
  for (let i = 0; i < n; i++) {
    assert.deepEqual(got[i], {
      nameOfIssuer: `AT&T ${i}`,
      titleOfClass: `COM\nCL ${i}`,
      cusip: String(i).padStart(9, '0'),
      value: i,
      sharesOrPrintAmount: { amount: i * 10, sharesOrPrintType: 'SH' },
      investmentDiscretion: 'SOLE',
      otherManager: [i % 7, 3],
      votingAuthority: { sole: 1, shared: 0, none: 0 },
    }, `holding ${i}`);
  }
});

test('a fault anywhere after readable holdings fails the whole call', async (t) => {
  const h = rewrittenHolding(1);
  const cases = [
    ['a mismatched tag in a later holding', `<t>${h}${h}<infoTable><a></b></infoTable></t>`, /^expected 'a' tag, not 'b' at \d+:\d+$/],
    ['a mismatched tag after batches of holdings were built', `<t>${h.repeat(2100)}<a></b></t>`, /^expected 'a' tag, not 'b' at \d+:\d+$/],
    ['a second root', `<t>${h}</t><x/>`, /^unknown token at \d+:\d+$/],
    ['a root never closed', `<t>${h}${h}`, /^the root node was opened but never closed$/],
    ['text after the root', `<t>${h}</t>&#0;`, /^expected '<' not '&' at \d+:\d+$/],
    ['a bad character in a comment after the root', `<t>${h}</t><!-- \u0001 -->`, /^a non-XML character 'U\+0001' found at \d+:\d+$/],
    ['an undeclared prefix once its holding has closed', `<t>${h}<h1:infoTable/></t>`, /^an unknown namespace prefix 'h1' at \d+:\d+$/],
  ];
  for (const [name, xml, message] of cases) {
    await t.test(name, () => {
      assert.throws(() => parseForm13FTable(xml), (e) => {
        assert.equal(e.code, 'GenericFailure');
        assert.ok(e.message.startsWith(TABLE_PREFIX), e.message);
        assert.match(e.message.slice(TABLE_PREFIX.length), message);
        return true;
      });
    });
  }
});

const XBRLI = 'http://www.xbrl.org/2003/instance';
const DIM = 'http://xbrl.org/2006/xbrldi';
const instance = (body) => `<xbrl xmlns="${XBRLI}" xmlns:xbrldi="${DIM}">\n${body}\n</xbrl>`;
const context = (id, segment = '', date = '2023-09-30') =>
  `<context id="${id}"><entity><identifier>0000320193</identifier>${segment}</entity>` +
  `<period><instant>${date}</instant></period></context>`;

test('XBRL facts find contexts and units read after them, whatever the text they rewrote', () => {
  const member = (i) => `<segment><xbrldi:explicitMember dimension="d:Ax&amp;${i}">m:M&#x41;${i}</xbrldi:explicitMember></segment>`;
  const n = 500;
  const facts = Array.from({ length: n }, (_, i) => `<v:F${i} xmlns:v="urn:v${i % 4}" contextRef="C${i}" unitRef="U${i}" decimals="-&#51;">&#32;${i}\r\n</v:F${i}>`);
  const defs = Array.from({ length: n }, (_, i) =>
    `<unit id="U${i}"><measure>iso&#52;217:USD${i}</measure></unit>` + context(`C${i}`, member(i)));
  const got = parseXbrl(instance(facts.join('\n') + defs.join('\n'))).facts;
  assert.equal(got.length, n);
  for (let i = 0; i < n; i++) {
    assert.deepEqual(got[i], {
      context: { entity: '0000320193', segments: [{ dimension: `Ax&${i}`, member: `MA${i}` }], period: { instant: '2023-09-30' } },
      concept: `F${i}`,
      value: i,
      decimals: '-3',
      unit: `iso4217:USD${i}`,
    }, `fact ${i}`);
  }
});

test('XBRL: the last context with an id wins for facts before and after it; a unit or context may be a fact too', () => {
  const xml = instance(
    '<f:A xmlns:f="urn:f" contextRef="C">1</f:A>' + context('C', '', 'early') +
    '<f:B xmlns:f="urn:f" contextRef="C">2</f:B>' + context('C', '', 'late') +
    '<unit id="U" contextRef="C"><measure>u</measure></unit>');
  const got = parseXbrl(xml).facts;
  assert.deepEqual(got.map((f) => [f.concept, f.context.period.instant]), [['A', 'late'], ['B', 'late'], ['unit', 'late']]);
  assert.equal(got[2].value, '');
});

test('XBRL: a fault after a result too large to build is the error reported', () => {
  const members = Array.from({ length: 5000 }, (_, i) => `<xbrldi:explicitMember dimension="d:D${i}">m:M</xbrldi:explicitMember>`).join('');
  const wide = context('C', `<segment>${members}</segment>`);
  const big = instance(wide + '<f:R xmlns:f="urn:f" contextRef="C">1</f:R>'.repeat(20000));
  assert.throws(() => parseXbrl(big), { message: /too large for one result$/ });
  assert.throws(() => parseXbrl(`${big}<late/>`), { code: 'GenericFailure', message: /^unknown token at \d+:\d+$/ });
  assert.throws(() => parseXbrl(big.replace(/<\/xbrl>$/, '')), { message: 'the root node was opened but never closed' });
});
