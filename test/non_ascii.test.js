'use strict';
// Bytes above 0x7F in every part of a document. Plain char is signed on x64
// and unsigned on Arm, so a byte test or table lookup that forgets to widen
// through unsigned char goes wrong on one of the two: these cases run on both.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseForm13FTable } = require('..');

function holding(cusip, before = '') {
  return (
    `<infoTable>${before}<nameOfIssuer>A</nameOfIssuer><titleOfClass>C</titleOfClass>${cusip}<value>1</value>` +
    '<shrsOrPrnAmt><sshPrnamt>5</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>' +
    '<investmentDiscretion>SOLE</investmentDiscretion>' +
    '<votingAuthority><Sole>1</Sole><Shared>0</Shared><None>0</None></votingAuthority></infoTable>'
  );
}
const table = (body) => `<informationTable>${body}</informationTable>`;
const entries = (xml) => parseForm13FTable(xml).entries;
const failure = (message) => (err) => {
  assert.equal(err.code, 'GenericFailure');
  if (message instanceof RegExp) assert.match(err.message, message);
  else assert.equal(err.message, `Failed to parse Form 13F table: ${message}`);
  return true;
};

test('characters beyond ASCII pass through text, references, CDATA and attribute values', () => {
  const cases = [
    // the first and last code point of each UTF-8 length
    ['<cusip>\u0080\u07ff\u0800\ufffd\u{10000}\u{10ffff}</cusip>', '\u0080\u07ff\u0800\ufffd\u{10000}\u{10ffff}'],
    ['<cusip>&#xE9;&#128;&#x7FF;&#x1F600;</cusip>', '\u00e9\u0080\u07ff\u{1F600}'],
    ['<cusip><![CDATA[\u00e9]]>\u4e2d<![CDATA[\u{1F600}]]></cusip>', '\u00e9\u4e2d\u{1F600}'],
    ['<cusip a="\u00e9\u4e2d" b=\'\u{1F600}\'>x</cusip>', 'x'],
    ['<cusip>\u00e9&amp;\u00e9</cusip>', '\u00e9&\u00e9'],
    ['<cusip>\u00e9\r\n\u00e9</cusip>', '\u00e9\n\u00e9'],
  ];
  for (const [xml, cusip] of cases) {
    assert.deepEqual(entries(table(holding(xml))).map((e) => e.cusip), [cusip], xml);
  }
});

test('comments, processing instructions and names beyond ASCII are read by the XML rules', () => {
  const read = [
    `<?pi \u00e9?><!--\u00e9\u4e2d--><r>${holding('<cusip>1</cusip>')}<!--\u{1F600}--></r><!--\u00e9-->`,
    `<\u0442\u0430\u0431\u043b\u0438\u0446\u0430>${holding('<cusip>1</cusip>')}</\u0442\u0430\u0431\u043b\u0438\u0446\u0430>`,
    table(holding('<cusip>1</cusip>', '<\u00e9/><ns:\u540d xmlns:ns="urn:\u00e9"/><x\u00b7/><\u{1F600}/><\u{E0000}/>')),
  ];
  for (const xml of read) assert.equal(entries(xml).length, 1, xml);

  // otherManager numbers are trimmed of Unicode White_Space, multi-byte ones included
  const [e] = entries(table(holding('<cusip>1</cusip>', '<otherManager>\u00855\u2029,\u00a06\u202f,\u16807\u3000</otherManager>')));
  assert.deepEqual(e.otherManager, [5, 6, 7]);
});

test('faults after multi-byte characters are reported at character, not byte, positions', () => {
  const cases = [
    [table('\u00e9\ufffe'), /^Failed to parse Form 13F table: a non-XML character .+ found at 1:20$/],
    [table('\u00e9\uffff'), /^Failed to parse Form 13F table: a non-XML character .+ found at 1:20$/],
    [table('\u4e2d\u0001'), /^Failed to parse Form 13F table: a non-XML character .+ found at 1:20$/],
    ['<\u00e9>\u00fc</\u00e4>', "expected '\u00e9' tag, not '\u00e4' at 1:7"],
    ['<a>\n\u00e9\u4e2d\u{1F600}<b></c></a>', "expected 'b' tag, not 'c' at 2:9"],
    [table('<\u00b7x/>'), 'invalid name token at 1:20'],
    ['<\u{F0000}/>', 'invalid name token at 1:2'],
    [table('<x\u00d7/>'), /^Failed to parse Form 13F table: expected .+ not '\u00d7' at 1:21$/],
    [table('<x \u00e9="1" \u00e9="2"/>'), "attribute '\u00e9' at 1:28 is already defined"],
    [table('<x>\u00e9&\u00e9;</x>'), "unknown entity reference '\u00e9' at 1:23"],
  ];
  for (const [xml, message] of cases) {
    assert.throws(() => parseForm13FTable(xml), failure(message), xml);
  }
});

test('a whole-tree document reads the same however its string holds its characters', async (t) => {
  const { parseOwnershipForm } = require('..');
  const { ownershipXml } = require('./helpers/ownership_document');
  const doc = (remarks) => ownershipXml({ extra: `<remarks>${remarks}</remarks>` });
  // Slicing keeps the representation of the string sliced: two bytes per
  // character here, whatever the characters left.
  const twoByte = (s) => `\u0100${s}`.slice(1);
  const cases = [
    ['ASCII', doc('plain'), 'plain'],
    ['ASCII held two bytes per character', twoByte(doc('plain')), 'plain'],
    ['a Latin-1 letter', doc('caf\u00e9'), 'caf\u00e9'],
    ['a character beyond Latin-1', doc('\u2019'), '\u2019'],
    ['lone surrogates', doc('\ud800x\udc00'), '\ufffdx\ufffd'],
  ];
  for (const [label, xml, remarks] of cases) {
    await t.test(label, () => assert.equal(parseOwnershipForm(xml).remarks, remarks));
  }
  await t.test('a fault in an ASCII string held two bytes per character', () => {
    assert.throws(() => parseOwnershipForm(twoByte('<a>\n  \u0001</a>')), { message: "a non-XML character 'U+0001' found at 2:3" });
  });
});
