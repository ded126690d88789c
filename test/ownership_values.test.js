'use strict';
// Value fields (a `value` child plus `footnoteId` citations) and the
// sub-records that both ownership tables share.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseOwnershipForm } = require('..');

const { ownershipXml } = require('./helpers/ownership_document');

// The root declares the prefix x for the cases that use prefixed names.
const read = (body) => parseOwnershipForm(ownershipXml({ extra: body }).replace('<ownershipDocument>', '<ownershipDocument xmlns:x="urn:x">'));
const nonDerivativeTransaction = (inner) =>
  read(`<nonDerivativeTable><nonDerivativeTransaction>${inner}</nonDerivativeTransaction></nonDerivativeTable>`)
    .nonDerivativeTable.transactions[0];
const nonDerivativeHolding = (inner) =>
  read(`<nonDerivativeTable><nonDerivativeHolding>${inner}</nonDerivativeHolding></nonDerivativeTable>`)
    .nonDerivativeTable.holdings[0];
const derivativeTransaction = (inner) =>
  read(`<derivativeTable><derivativeTransaction>${inner}</derivativeTransaction></derivativeTable>`)
    .derivativeTable.transactions[0];
const derivativeHolding = (inner) =>
  read(`<derivativeTable><derivativeHolding>${inner}</derivativeHolding></derivativeTable>`)
    .derivativeTable.holdings[0];
// The value field securityTitle written with the given content.
const field = (content) => nonDerivativeTransaction(`<securityTitle>${content}</securityTitle>`).securityTitle;

test('a value field gives its typed value and its footnote ids', () => {
  const cases = [
    ['<value>Common Stock</value><footnoteId id="F1"/><footnoteId id="F2"/>', { value: 'Common Stock', footnoteIds: ['F1', 'F2'] }],
    ['<footnoteId id="F2"/><value>Common Stock</value><footnoteId id="F1"/>', { value: 'Common Stock', footnoteIds: ['F2', 'F1'] }],
    ['Common Stock', { footnoteIds: [] }],
    ['', { footnoteIds: [] }],
    ['<footnoteId id="F3"/>', { footnoteIds: ['F3'] }],
    ['<value/>', { value: '', footnoteIds: [] }],
    ['<value></value>', { value: '', footnoteIds: [] }],
    ['<value><!-- none -->5</value>', { value: '', footnoteIds: [] }],
    ['<value><x:b>5</x:b></value>', { value: '', footnoteIds: [] }],
    ['<value> \n\t </value>', { value: '', footnoteIds: [] }],
    ['<value>first</value><value>second</value>', { value: 'first', footnoteIds: [] }],
    ['<value>5<!-- c -->6</value>', { value: 5, footnoteIds: [] }],
    ['<value>5<footnoteId id="F9"/></value>', { value: 5, footnoteIds: [] }],
    ['<x:value>7</x:value>', { value: 7, footnoteIds: [] }],
  ];
  for (const [content, expected] of cases) {
    assert.deepEqual(field(content), expected, content);
  }
  assert.equal('securityTitle' in nonDerivativeTransaction(''), false);
});

test('value texts are trimmed and typed: booleans, numbers, otherwise strings', () => {
  const cases = [
    [' 1000 ', 1000],
    ['\n      1000\n    ', 1000],
    ['\u00a0\u3000 42\u2028', 42],
    ['2024-01-15', '2024-01-15'],
    ['10.50', 10.5],
    ['-0', 0],
    ['+5', 5],
    ['007', 7],
    ['.5', 0.5],
    ['5.', 5],
    ['1e3', 1000],
    ['-2.5E-1', -0.25],
    ['9007199254740993', 9007199254740992],
    ['1e400', Infinity],
    ['-Infinity', -Infinity],
    ['NaN', NaN],
    ['true', true],
    ['false', false],
    [' true ', true],
    ['True', 'True'],
    ['TRUE', 'TRUE'],
    ['1', 1],
    ['0x10', '0x10'],
    ['1,000', '1,000'],
    ['.', '.'],
    ['1e', '1e'],
    ['  A  B  ', 'A  B'],
    ['AT&amp;T', 'AT&T'],
    ['<![CDATA[ 12 ]]>', 12],
    ['1<![CDATA[2]]>3', 123],
    ['Stock \u{1F600}', 'Stock \u{1F600}'],
  ];
  for (const [text, expected] of cases) {
    assert.deepEqual(field(`<value>${text}</value>`).value, expected, JSON.stringify(text));
  }
  assert.ok(Object.is(field('<value>-0</value>').value, 0));
});

test('footnote ids come from the plain id attribute of direct footnoteId children', () => {
  const cases = [
    ['<footnoteId/>', []],
    ['<footnoteId id=""/>', ['']],
    ['<footnoteId id="F1"/><footnoteId id="F1"/>', ['F1', 'F1']],
    ['<footnoteId id=" F1 "/>', [' F1 ']],
    ['<footnoteId id="a&amp;b"/>', ['a&b']],
    ['<footnoteId x:id="F1"/>', []],
    ['<footnoteId x:id="P" id="F2"/>', ['F2']],
    ['<footnoteId ID="F1"/>', []],
    ['<x:footnoteId id="F4"/>', ['F4']],
    ['<footnoteId id="F1">text<footnoteId id="F2"/></footnoteId>', ['F1']],
    ['<footnoteID id="F1"/><footnote id="F2"/>', []],
    ['<footnoteId/><footnoteId id="F5"/><footnoteId/>', ['F5']],
  ];
  for (const [xml, ids] of cases) {
    assert.deepEqual(field(`<value>v</value>${xml}`).footnoteIds, ids, xml);
  }
});

test('a repeated field element: only the first is read', () => {
  const t = nonDerivativeTransaction('<securityTitle><value>A</value></securityTitle><securityTitle><value>B</value><footnoteId id="F1"/></securityTitle>');
  assert.deepEqual(t.securityTitle, { value: 'A', footnoteIds: [] });
  const empty = nonDerivativeTransaction('<securityTitle/><securityTitle><value>B</value></securityTitle>');
  assert.deepEqual(empty.securityTitle, { footnoteIds: [] });
});

test('transaction coding and holding coding', () => {
  const full = '<transactionFormType>4</transactionFormType><transactionCode>S</transactionCode>'
    + '<equitySwapInvolved>0</equitySwapInvolved><footnoteId id="F1"/>';
  const cases = [
    [full, { formType: '4', transactionCode: 'S', equitySwapInvolved: false, footnoteIds: ['F1'] }, { formType: '4', footnoteIds: ['F1'] }],
    ['', { footnoteIds: [] }, { footnoteIds: [] }],
    ['<transactionFormType/><transactionCode></transactionCode><equitySwapInvolved/>', { footnoteIds: [] }, { footnoteIds: [] }],
    ['<transactionCode> S</transactionCode>', { transactionCode: ' S', footnoteIds: [] }, { footnoteIds: [] }],
    ['<transactionFormType>\n4 </transactionFormType>', { formType: '\n4 ', footnoteIds: [] }, { formType: '\n4 ', footnoteIds: [] }],
    ['<transactionCode>M</transactionCode><transactionCode>S</transactionCode>', { transactionCode: 'M', footnoteIds: [] }, { footnoteIds: [] }],
    ['<transactionCode><value>S</value></transactionCode>', { footnoteIds: [] }, { footnoteIds: [] }],
  ];
  for (const [inner, transaction, holding] of cases) {
    const coding = `<transactionCoding>${inner}</transactionCoding>`;
    assert.deepEqual(nonDerivativeTransaction(coding).transactionCoding, transaction, `transaction: ${inner}`);
    assert.deepEqual(derivativeTransaction(coding).transactionCoding, transaction, `derivative transaction: ${inner}`);
    assert.deepEqual(nonDerivativeHolding(coding).transactionCoding, holding, `holding: ${inner}`);
    assert.deepEqual(derivativeHolding(coding).transactionCoding, holding, `derivative holding: ${inner}`);
  }
  const reversed = '<footnoteId id="F1"/><equitySwapInvolved>1</equitySwapInvolved>'
    + '<transactionCode>S</transactionCode><transactionFormType>4</transactionFormType>';
  assert.deepEqual(Object.keys(nonDerivativeTransaction(`<transactionCoding>${reversed}</transactionCoding>`).transactionCoding),
    ['formType', 'transactionCode', 'equitySwapInvolved', 'footnoteIds']);
});

test('equitySwapInvolved accepts exactly the boolean forms', () => {
  const cases = [
    ['0', false], ['1', true], ['N', false], ['y', true], ['FALSE', false], ['true', true], ['True', true],
    [' 1', undefined], ['1 ', undefined], ['no', undefined], ['yes', undefined], ['2', undefined], ['', undefined],
  ];
  for (const [text, expected] of cases) {
    const coding = nonDerivativeTransaction(`<transactionCoding><equitySwapInvolved>${text}</equitySwapInvolved></transactionCoding>`).transactionCoding;
    assert.equal(coding.equitySwapInvolved, expected, JSON.stringify(text));
    assert.equal('equitySwapInvolved' in coding, expected !== undefined, JSON.stringify(text));
  }
});

test('transaction amounts: totalValue only in derivative transactions', () => {
  const amounts = '<transactionAmounts>'
    + '<transactionAcquiredDisposedCode><value>D</value></transactionAcquiredDisposedCode>'
    + '<transactionTotalValue><value>1050</value></transactionTotalValue>'
    + '<transactionPricePerShare><value>10.5</value><footnoteId id="F1"/></transactionPricePerShare>'
    + '<transactionShares><value>100</value></transactionShares>'
    + '</transactionAmounts>';
  const nd = nonDerivativeTransaction(amounts).transactionAmounts;
  assert.deepEqual(nd, {
    shares: { value: 100, footnoteIds: [] },
    pricePerShare: { value: 10.5, footnoteIds: ['F1'] },
    acquiredDisposedCode: { value: 'D', footnoteIds: [] },
  });
  assert.deepEqual(Object.keys(nd), ['shares', 'pricePerShare', 'acquiredDisposedCode']);
  const d = derivativeTransaction(amounts).transactionAmounts;
  assert.deepEqual(Object.keys(d), ['shares', 'pricePerShare', 'totalValue', 'acquiredDisposedCode']);
  assert.deepEqual(d.totalValue, { value: 1050, footnoteIds: [] });

  const partial = '<transactionAmounts><transactionShares><value>1</value></transactionShares><transactionTotalValue><value>2</value></transactionTotalValue><footnoteId id="F1"/></transactionAmounts>';
  assert.deepEqual(nonDerivativeTransaction(partial).transactionAmounts, { shares: { value: 1, footnoteIds: [] } });
  assert.deepEqual(derivativeTransaction(partial).transactionAmounts, { shares: { value: 1, footnoteIds: [] }, totalValue: { value: 2, footnoteIds: [] } });
  assert.deepEqual(nonDerivativeTransaction('<transactionAmounts/>').transactionAmounts, {});
  assert.deepEqual(derivativeTransaction('<transactionAmounts/>').transactionAmounts, {});
});

test('post-transaction amounts, ownership nature and underlying security', () => {
  const post = '<postTransactionAmounts><footnoteId id="F1"/>'
    + '<valueOwnedFollowingTransaction><value>0</value></valueOwnedFollowingTransaction>'
    + '<sharesOwnedFollowingTransaction><value>2500</value><footnoteId id="F2"/></sharesOwnedFollowingTransaction>'
    + '</postTransactionAmounts>';
  const nature = '<ownershipNature><footnoteId id="F1"/>'
    + '<natureOfOwnership><value>By Trust</value></natureOfOwnership>'
    + '<directOrIndirectOwnership><value>I</value></directOrIndirectOwnership>'
    + '</ownershipNature>';
  const underlying = '<underlyingSecurity><footnoteId id="F1"/>'
    + '<underlyingSecurityValue><value>5</value></underlyingSecurityValue>'
    + '<underlyingSecurityShares><value>1000</value></underlyingSecurityShares>'
    + '<underlyingSecurityTitle><value>Common Stock</value></underlyingSecurityTitle>'
    + '</underlyingSecurity>';
  const expectedPost = {
    sharesOwnedFollowingTransaction: { value: 2500, footnoteIds: ['F2'] },
    valueOwnedFollowingTransaction: { value: 0, footnoteIds: [] },
  };
  const expectedNature = { directOrIndirectOwnership: { value: 'I', footnoteIds: [] }, natureOfOwnership: { value: 'By Trust', footnoteIds: [] } };
  const expectedUnderlying = {
    title: { value: 'Common Stock', footnoteIds: [] },
    shares: { value: 1000, footnoteIds: [] },
    value: { value: 5, footnoteIds: [] },
  };
  for (const [name, read1] of [['non-derivative transaction', nonDerivativeTransaction], ['non-derivative holding', nonDerivativeHolding],
    ['derivative transaction', derivativeTransaction], ['derivative holding', derivativeHolding]]) {
    const r = read1(post + nature + underlying);
    assert.deepEqual(r.postTransactionAmounts, expectedPost, name);
    assert.deepEqual(Object.keys(r.postTransactionAmounts), Object.keys(expectedPost), name);
    assert.deepEqual(r.ownershipNature, expectedNature, name);
    assert.deepEqual(Object.keys(r.ownershipNature), Object.keys(expectedNature), name);
    const empty = read1('<postTransactionAmounts/><ownershipNature/><underlyingSecurity/>');
    assert.deepEqual(empty.postTransactionAmounts, {}, name);
    assert.deepEqual(empty.ownershipNature, {}, name);
  }
  for (const read1 of [derivativeTransaction, derivativeHolding]) {
    const u = read1(underlying).underlyingSecurity;
    assert.deepEqual(u, expectedUnderlying);
    assert.deepEqual(Object.keys(u), ['title', 'shares', 'value']);
    assert.deepEqual(read1('<underlyingSecurity><underlyingSecurityTitle><value>X</value></underlyingSecurityTitle><underlyingSecurityShares><value>3</value></underlyingSecurityShares></underlyingSecurity>').underlyingSecurity,
      { title: { value: 'X', footnoteIds: [] }, shares: { value: 3, footnoteIds: [] } });
    assert.deepEqual(read1('<underlyingSecurity/>').underlyingSecurity, {});
  }
  for (const read1 of [nonDerivativeTransaction, nonDerivativeHolding]) {
    assert.equal('underlyingSecurity' in read1(underlying), false);
  }
});

test('an exercise date with only a footnote gives only footnoteIds', () => {
  for (const read1 of [derivativeTransaction, derivativeHolding]) {
    assert.deepEqual(read1('<exerciseDate><footnoteId id="F3"/></exerciseDate>').exerciseDate, { footnoteIds: ['F3'] });
  }
});
