'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseForm13FTable } = require('..');

// One holding; fields can be replaced or removed (null) by name.
function holding(over = {}) {
  const f = {
    nameOfIssuer: '<nameOfIssuer>ACME CORP</nameOfIssuer>',
    titleOfClass: '<titleOfClass>COM</titleOfClass>',
    cusip: '<cusip>000123456</cusip>',
    figi: '',
    value: '<value>1000</value>',
    shrsOrPrnAmt: '<shrsOrPrnAmt><sshPrnamt>50</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>',
    putCall: '',
    investmentDiscretion: '<investmentDiscretion>SOLE</investmentDiscretion>',
    otherManager: '',
    votingAuthority: '<votingAuthority><Sole>50</Sole><Shared>0</Shared><None>0</None></votingAuthority>',
    ...over,
  };
  return `<infoTable>${Object.values(f).map((v) => v ?? '').join('')}</infoTable>`;
}
const table = (...holdings) => `<informationTable>${holdings.join('\n')}</informationTable>`;
const entries = (xml) => parseForm13FTable(xml).entries;

test('a holding becomes an object with its properties in a fixed order', () => {
  const [e] = entries(table(holding()));
  assert.deepEqual(Object.keys(e), [
    'nameOfIssuer', 'titleOfClass', 'cusip', 'value', 'sharesOrPrintAmount', 'investmentDiscretion', 'otherManager', 'votingAuthority',
  ]);
  assert.deepEqual(e, {
    nameOfIssuer: 'ACME CORP',
    titleOfClass: 'COM',
    cusip: '000123456',
    value: 1000,
    sharesOrPrintAmount: { amount: 50, sharesOrPrintType: 'SH' },
    investmentDiscretion: 'SOLE',
    otherManager: [],
    votingAuthority: { sole: 50, shared: 0, none: 0 },
  });
  const [full] = entries(table(holding({ figi: '<figi>BBG1</figi>', putCall: '<putCall>Put</putCall>' })));
  assert.deepEqual(Object.keys(full), [
    'nameOfIssuer', 'titleOfClass', 'cusip', 'figi', 'value', 'sharesOrPrintAmount', 'putCall', 'investmentDiscretion', 'otherManager', 'votingAuthority',
  ]);
  assert.deepEqual(Object.keys(full.sharesOrPrintAmount), ['amount', 'sharesOrPrintType']);
  assert.deepEqual(Object.keys(full.votingAuthority), ['sole', 'shared', 'none']);
});

test('holdings that miss or cannot read a required value are skipped', () => {
  const skipped = {
    'no nameOfIssuer': { nameOfIssuer: null },
    'no titleOfClass': { titleOfClass: null },
    'no cusip': { cusip: null },
    'empty cusip': { cusip: '<cusip/>' },
    'cusip starting with a comment': { cusip: '<cusip><!--x-->1</cusip>' },
    'no value': { value: null },
    'value with a line break': { value: '<value>1000\n</value>' },
    'value with a leading line break': { value: '<value>\n1000</value>' },
    'value with a thousands separator': { value: '<value>1,000</value>' },
    'decimal value': { value: '<value>10.5</value>' },
    'value above int64': { value: '<value>9223372036854775808</value>' },
    'first of two values unreadable': { value: '<value>x</value><value>5</value>' },
    'no shrsOrPrnAmt': { shrsOrPrnAmt: null },
    'no sshPrnamt': { shrsOrPrnAmt: '<shrsOrPrnAmt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>' },
    'no sshPrnamtType': { shrsOrPrnAmt: '<shrsOrPrnAmt><sshPrnamt>1</sshPrnamt></shrsOrPrnAmt>' },
    'no investmentDiscretion': { investmentDiscretion: null },
    'no votingAuthority': { votingAuthority: null },
    'voting count above int32': { votingAuthority: '<votingAuthority><Sole>2147483648</Sole><Shared>0</Shared><None>0</None></votingAuthority>' },
    'lower-case voting names': { votingAuthority: '<votingAuthority><sole>1</sole><shared>0</shared><none>0</none></votingAuthority>' },
    'sign without digits': { votingAuthority: '<votingAuthority><Sole>-</Sole><Shared>0</Shared><None>0</None></votingAuthority>' },
  };
  for (const [name, over] of Object.entries(skipped)) {
    assert.deepEqual(entries(table(holding(over))), [], name);
  }
});

test('numbers are read strictly but in their full range', () => {
  const cases = [
    [{ value: '<value>9223372036854775807</value>' }, (e) => e.value, 9223372036854775807],
    [{ value: '<value>-9223372036854775808</value>' }, (e) => e.value, -9223372036854775808],
    [{ value: '<value>+5</value>' }, (e) => e.value, 5],
    [{ value: '<value>007</value>' }, (e) => e.value, 7],
    [{ value: '<value>9007199254740993</value>' }, (e) => e.value, 9007199254740992],
    [{ votingAuthority: '<votingAuthority><Sole>2147483647</Sole><Shared>-2147483648</Shared><None>0</None></votingAuthority>' }, (e) => [e.votingAuthority.sole, e.votingAuthority.shared], [2147483647, -2147483648]],
    [{ value: '<value>1</value><value>x</value>' }, (e) => e.value, 1],
  ];
  for (const [over, pick, expected] of cases) {
    assert.deepEqual(pick(entries(table(holding(over)))[0]), expected, JSON.stringify(over));
  }
});

test('one long table keeps every number exact whatever its neighbours hold', () => {
  // Small and large integers alternate in the same fields across many
  // holdings and several of the batches the result is built in.
  const values = [0, 1, -1, 1073741823, 1073741824, 2147483647, 2147483648, -2147483648, -2147483649, 9007199254740991, -9007199254740991];
  const held = Array.from({ length: 3000 }, (_, i) => values[i % values.length]);
  const got = entries(table(...held.map((v, i) => holding({
    value: `<value>${v}</value>`,
    votingAuthority: `<votingAuthority><Sole>${v === (v | 0) ? v : i}</Sole><Shared>0</Shared><None>${i}</None></votingAuthority>`,
  }))));
  assert.equal(got.length, held.length);
  for (let i = 0; i < held.length; i++) {
    const e = got[i], v = held[i];
    if (!Object.is(e.value, v) || !Object.is(e.votingAuthority.sole, v === (v | 0) ? v : i) || !Object.is(e.votingAuthority.none, i)) {
      assert.fail(`holding ${i}: ${JSON.stringify(e)}`);
    }
  }
});

test('texts are taken untrimmed, with references and CDATA merged', () => {
  const cases = [
    ['<cusip> 0000 </cusip>', ' 0000 '],
    ['<cusip>   </cusip>', '   '],
    ['<cusip>AT&amp;T</cusip>', 'AT&T'],
    ['<cusip><![CDATA[1]]>2</cusip>', '12'],
    ['<cusip>A&#66;&#x43;</cusip>', 'ABC'],
    ['<cusip>1<!--c-->2</cusip>', '1'],
    ['<cusip>1<?pi x?>2</cusip>', '1'],
    ['<cusip>a\r\nb\rc</cusip>', 'a\nb\nc'],
    ['<cusip>x</cusip><cusip>y</cusip>', 'x'],
    ['<cusip>\u00e9\u4e2d\u{1F600}</cusip>', '\u00e9\u4e2d\u{1F600}'],
  ];
  for (const [xml, cusip] of cases) {
    assert.equal(entries(table(holding({ cusip: xml })))[0].cusip, cusip, xml);
  }
});

test('otherManager children are split at commas and read as numbers', () => {
  const cases = [
    ['', []],
    ['<otherManager>1, 2,3</otherManager><otherManager>4</otherManager>', [1, 2, 3, 4]],
    ['<otherManager>01</otherManager>', [1]],
    ['<otherManager>abc</otherManager>', []],
    ['<otherManager>1,,2,</otherManager>', [1, 2]],
    ['<otherManager/><otherManager>7</otherManager>', [7]],
    ['<otherManager>2,2</otherManager>', [2, 2]],
    ['<otherManager>\u00a05\u3000</otherManager>', [5]],
    ['<otherManager>2147483648,3</otherManager>', [3]],
  ];
  for (const [xml, expected] of cases) {
    assert.deepEqual(entries(table(holding({ otherManager: xml })))[0].otherManager, expected, xml);
  }
});

test('only direct infoTable children of the root count, whatever the root or prefixes', () => {
  const second = holding({ cusip: null });
  const third = holding({ cusip: '<cusip>3</cusip>' });
  assert.deepEqual(entries(table(holding(), second, third)).map((e) => e.cusip), ['000123456', '3']);

  const nested = `<root><wrapper>${holding()}</wrapper><!-- c -->text</root>`;
  assert.deepEqual(entries(nested), []);

  const prefixed = holding().replace(/<(\/?)(\w+)/g, '<$1ns1:$2');
  const doc = `<ns1:informationTable xmlns:ns1="http://www.sec.gov/edgar/document/thirteenf/informationtable">${prefixed}</ns1:informationTable>`;
  assert.deepEqual(entries(doc), entries(table(holding())));
  assert.deepEqual(entries(`<other xmlns="urn:x">${holding()}</other>`), entries(table(holding())));
});
