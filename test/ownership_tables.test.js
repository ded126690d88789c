'use strict';
// The non-derivative and derivative tables: which elements become
// transactions and holdings, and the property order of each entry.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseOwnershipForm } = require('..');

const { ownershipXml } = require('./helpers/ownership_document');

const read = (body) => parseOwnershipForm(ownershipXml({ extra: body }));
const v = (name, value) => `<${name}><value>${value}</value></${name}>`;
const title = (t) => v('securityTitle', t);

const CODING = '<transactionCoding><transactionFormType>4</transactionFormType><transactionCode>M</transactionCode></transactionCoding>';
const AMOUNTS = `<transactionAmounts>${v('transactionShares', 10)}${v('transactionPricePerShare', 2)}${v('transactionTotalValue', 20)}${v('transactionAcquiredDisposedCode', 'A')}</transactionAmounts>`;
const POST = `<postTransactionAmounts>${v('sharesOwnedFollowingTransaction', 10)}</postTransactionAmounts>`;
const NATURE = `<ownershipNature>${v('directOrIndirectOwnership', 'D')}</ownershipNature>`;
const UNDERLYING = `<underlyingSecurity>${v('underlyingSecurityTitle', 'Common Stock')}${v('underlyingSecurityShares', 10)}</underlyingSecurity>`;
// Every child a table entry may read, keyed by property name.
const CHILDREN = {
  securityTitle: title('Common Stock'),
  conversionOrExercisePrice: v('conversionOrExercisePrice', 1.5),
  transactionDate: v('transactionDate', '2024-02-28'),
  deemedExecutionDate: v('deemedExecutionDate', '2024-02-29'),
  transactionCoding: CODING,
  transactionTimeliness: v('transactionTimeliness', 'E'),
  transactionAmounts: AMOUNTS,
  exerciseDate: v('exerciseDate', '2025-01-01'),
  expirationDate: v('expirationDate', '2030-01-01'),
  underlyingSecurity: UNDERLYING,
  postTransactionAmounts: POST,
  ownershipNature: NATURE,
};
const ALL_REVERSED = Object.values(CHILDREN).reverse().join('');

const ORDERS = {
  nonDerivativeTransaction: ['securityTitle', 'transactionDate', 'deemedExecutionDate', 'transactionCoding', 'transactionTimeliness',
    'transactionAmounts', 'postTransactionAmounts', 'ownershipNature'],
  nonDerivativeHolding: ['securityTitle', 'transactionCoding', 'postTransactionAmounts', 'ownershipNature'],
  derivativeTransaction: ['securityTitle', 'conversionOrExercisePrice', 'deemedExecutionDate', 'transactionDate', 'transactionCoding',
    'transactionTimeliness', 'transactionAmounts', 'exerciseDate', 'expirationDate', 'underlyingSecurity', 'postTransactionAmounts', 'ownershipNature'],
  derivativeHolding: ['securityTitle', 'conversionOrExercisePrice', 'transactionCoding', 'exerciseDate', 'expirationDate',
    'underlyingSecurity', 'postTransactionAmounts', 'ownershipNature'],
};
const WHERE = {
  nonDerivativeTransaction: ['nonDerivativeTable', 'transactions'],
  nonDerivativeHolding: ['nonDerivativeTable', 'holdings'],
  derivativeTransaction: ['derivativeTable', 'transactions'],
  derivativeHolding: ['derivativeTable', 'holdings'],
};
const entry = (kind, inner) => {
  const [tableName, list] = WHERE[kind];
  return read(`<${tableName}><${kind}>${inner}</${kind}></${tableName}>`)[tableName][list][0];
};

test('each kind of entry reads its own fields, in a fixed property order whatever the element order', () => {
  for (const [kind, order] of Object.entries(ORDERS)) {
    for (const inner of [Object.values(CHILDREN).join(''), ALL_REVERSED]) {
      const e = entry(kind, `<footnoteId id="F1"/><remarks>x</remarks>${inner}`);
      assert.deepEqual(Object.keys(e), order, kind);
    }
  }
  // deemedExecutionDate comes first only in derivative transactions.
  const dates = v('transactionDate', '2024-02-28') + v('deemedExecutionDate', '2024-02-29');
  assert.deepEqual(Object.keys(entry('nonDerivativeTransaction', dates)), ['transactionDate', 'deemedExecutionDate']);
  assert.deepEqual(Object.keys(entry('derivativeTransaction', dates)), ['deemedExecutionDate', 'transactionDate']);
});

test('a full derivative transaction', () => {
  const t = entry('derivativeTransaction', ALL_REVERSED);
  assert.deepEqual(t, {
    securityTitle: { value: 'Common Stock', footnoteIds: [] },
    conversionOrExercisePrice: { value: 1.5, footnoteIds: [] },
    deemedExecutionDate: { value: '2024-02-29', footnoteIds: [] },
    transactionDate: { value: '2024-02-28', footnoteIds: [] },
    transactionCoding: { formType: '4', transactionCode: 'M', footnoteIds: [] },
    transactionTimeliness: { value: 'E', footnoteIds: [] },
    transactionAmounts: {
      shares: { value: 10, footnoteIds: [] },
      pricePerShare: { value: 2, footnoteIds: [] },
      totalValue: { value: 20, footnoteIds: [] },
      acquiredDisposedCode: { value: 'A', footnoteIds: [] },
    },
    exerciseDate: { value: '2025-01-01', footnoteIds: [] },
    expirationDate: { value: '2030-01-01', footnoteIds: [] },
    underlyingSecurity: { title: { value: 'Common Stock', footnoteIds: [] }, shares: { value: 10, footnoteIds: [] } },
    postTransactionAmounts: { sharesOwnedFollowingTransaction: { value: 10, footnoteIds: [] } },
    ownershipNature: { directOrIndirectOwnership: { value: 'D', footnoteIds: [] } },
  });
});

test('a non-derivative transaction as filed', () => {
  const t = entry('nonDerivativeTransaction', `${title('Common Stock')}${v('transactionDate', '2024-02-28')}`
    + '<transactionCoding><transactionFormType>4</transactionFormType><transactionCode>S</transactionCode><equitySwapInvolved>0</equitySwapInvolved></transactionCoding>'
    + `<transactionAmounts>${v('transactionShares', 100)}<transactionPricePerShare><value>10.5</value><footnoteId id="F1"/></transactionPricePerShare>`
    + `${v('transactionAcquiredDisposedCode', 'D')}</transactionAmounts>${POST}${NATURE}`);
  assert.deepEqual(t, {
    securityTitle: { value: 'Common Stock', footnoteIds: [] },
    transactionDate: { value: '2024-02-28', footnoteIds: [] },
    transactionCoding: { formType: '4', transactionCode: 'S', equitySwapInvolved: false, footnoteIds: [] },
    transactionAmounts: {
      shares: { value: 100, footnoteIds: [] },
      pricePerShare: { value: 10.5, footnoteIds: ['F1'] },
      acquiredDisposedCode: { value: 'D', footnoteIds: [] },
    },
    postTransactionAmounts: { sharesOwnedFollowingTransaction: { value: 10, footnoteIds: [] } },
    ownershipNature: { directOrIndirectOwnership: { value: 'D', footnoteIds: [] } },
  });
});

// The same content with derivative and non-derivative entry names exchanged.
const swapKinds = (xml) => xml.replace(/(<\/?(?:\w+:)?)(nonDerivative|derivative)(Transaction|Holding)/g,
  (_, open, kind, entry) => open + (kind === 'derivative' ? 'nonDerivative' : 'derivative') + entry);

test('tables collect their own direct entries, each kind in document order', () => {
  const cases = [
    // [table content, expected titles of transactions, expected titles of holdings]
    ['', [], []],
    ['<nonDerivativeTransaction/>', [undefined], []],
    [`<nonDerivativeTransaction>${title('T1')}</nonDerivativeTransaction><nonDerivativeHolding>${title('H1')}</nonDerivativeHolding>`
      + `<nonDerivativeTransaction>${title('T2')}</nonDerivativeTransaction>`, ['T1', 'T2'], ['H1']],
    [`<nonDerivativeHolding>${title('H1')}</nonDerivativeHolding><nonDerivativeHolding/><nonDerivativeHolding>${title('H3')}</nonDerivativeHolding>`,
      [], ['H1', undefined, 'H3']],
    [`<derivativeTransaction>${title('D1')}</derivativeTransaction><derivativeHolding>${title('D2')}</derivativeHolding>`, [], []],
    [`<wrapper><nonDerivativeTransaction>${title('deep')}</nonDerivativeTransaction></wrapper>`, [], []],
    [`<!-- c -->text<?pi x?><nonDerivativeTransaction>${title('T1')}</nonDerivativeTransaction>`, ['T1'], []],
    [`<ns:nonDerivativeTransaction xmlns:ns="urn:x">${title('T1')}</ns:nonDerivativeTransaction>`, ['T1'], []],
    [`<NonDerivativeTransaction>${title('T1')}</NonDerivativeTransaction>`, [], []],
  ];
  for (const [content, transactions, holdings] of cases) {
    const table = read(`<nonDerivativeTable>${content}</nonDerivativeTable>`).nonDerivativeTable;
    assert.deepEqual(Object.keys(table), ['transactions', 'holdings'], content);
    assert.deepEqual(table.transactions.map((t) => t.securityTitle?.value), transactions, content);
    assert.deepEqual(table.holdings.map((h) => h.securityTitle?.value), holdings, content);

    const derivative = swapKinds(content);
    const d = read(`<derivativeTable>${derivative}</derivativeTable>`).derivativeTable;
    assert.deepEqual(Object.keys(d), ['transactions', 'holdings'], derivative);
    assert.deepEqual(d.transactions.map((t) => t.securityTitle?.value), transactions, derivative);
    assert.deepEqual(d.holdings.map((h) => h.securityTitle?.value), holdings, derivative);
  }
});

test('an empty entry still gives one object', () => {
  for (const kind of Object.keys(ORDERS)) {
    const [tableName, list] = WHERE[kind];
    const table = read(`<${tableName}><${kind}/><${kind}></${kind}></${tableName}>`)[tableName];
    assert.deepEqual(table[list], [{}, {}], kind);
  }
});

test('the tables are optional, and only the first of each is read', () => {
  const none = read('');
  assert.equal('nonDerivativeTable' in none, false);
  assert.equal('derivativeTable' in none, false);
  const both = read('<derivativeTable/><nonDerivativeTable/>');
  assert.deepEqual(both.nonDerivativeTable, { transactions: [], holdings: [] });
  assert.deepEqual(both.derivativeTable, { transactions: [], holdings: [] });
  const twice = read(`<nonDerivativeTable><nonDerivativeTransaction>${title('A')}</nonDerivativeTransaction></nonDerivativeTable>`
    + `<nonDerivativeTable><nonDerivativeTransaction>${title('B')}</nonDerivativeTransaction></nonDerivativeTable>`);
  assert.deepEqual(twice.nonDerivativeTable.transactions.map((t) => t.securityTitle.value), ['A']);
  const nested = read(`<wrapper><derivativeTable/></wrapper>`);
  assert.equal('derivativeTable' in nested, false);
});

test('fields the entry kind does not have are ignored', () => {
  const derivativeOnly = v('conversionOrExercisePrice', 1) + v('exerciseDate', '2025-01-01') + v('expirationDate', '2030-01-01') + UNDERLYING;
  assert.deepEqual(entry('nonDerivativeTransaction', derivativeOnly), {});
  assert.deepEqual(entry('nonDerivativeHolding', derivativeOnly + v('transactionDate', 'x') + v('deemedExecutionDate', 'x')
    + v('transactionTimeliness', 'x') + AMOUNTS), {});
  assert.deepEqual(entry('derivativeHolding', v('transactionDate', 'x') + v('deemedExecutionDate', 'x') + v('transactionTimeliness', 'x') + AMOUNTS), {});
});

test('rows read as their tables are read give what a reading of the whole tree gives', async (t) => {
  const edgar = require('..');
  // The JSON entry reads the whole tree; the function reads each table's rows as they close, in a
  // document as long as the comment makes it.
  const long = `<!--${'x'.repeat(64 * 1024)}-->`;
  const outcome = (run) => {
    try {
      return { json: run() };
    } catch (err) {
      return { code: err.code, message: err.message };
    }
  };
  const tx = (name, n) => `<${name}>${title(`T${n}`)}${AMOUNTS}<!-- c${n} --></${name}>`;
  const many = (n) => Array.from({ length: n }, (_, i) => tx(i % 3 ? 'nonDerivativeTransaction' : 'nonDerivativeHolding', i)).join('\n  ');
  const cases = {
    'an empty first table and a second with rows': `<nonDerivativeTable/><nonDerivativeTable>${many(3)}</nonDerivativeTable>`,
    'a table before the required fields': null,
    'both tables, kinds interleaved, with whitespace and markup between rows':
      `<derivativeTable>\n <?pi x?> ${tx('derivativeHolding', 1)} text ${tx('derivativeTransaction', 2)}<!-- c --></derivativeTable>` +
      `<nonDerivativeTable>${many(7)}</nonDerivativeTable>`,
    'prefixed rows, namespaces declared on rows, attributes and rewritten text':
      `<nonDerivativeTable xmlns:a="urn:a"><a:nonDerivativeTransaction><securityTitle><value>A &amp; B<![CDATA[ <c> ]]></value></securityTitle></a:nonDerivativeTransaction>` +
      `<b:nonDerivativeHolding xmlns:b="urn:b" b:x="1" y="&#233;">${title('caf\u00e9 \r\n')}</b:nonDerivativeHolding><nonDerivativeTransaction/></nonDerivativeTable>`,
    'rows that are not entries, nested entries and a leading text': `<nonDerivativeTable>lead<other>${title('x')}</other><wrap>${tx('nonDerivativeTransaction', 1)}</wrap></nonDerivativeTable>`,
    'thousands of rows, footnotes after them': `<nonDerivativeTable>${many(3000)}</nonDerivativeTable><footnotes><footnote id="F1">after</footnote></footnotes>`,
  };
  const docs = Object.entries(cases).map(([name, body]) => [name, body === null
    ? `<ownershipDocument><nonDerivativeTable>${many(5)}</nonDerivativeTable><documentType>4</documentType><periodOfReport>2024-03-01</periodOfReport>` +
      '<issuer><issuerCik>1</issuerCik><issuerTradingSymbol>X</issuerTradingSymbol></issuer><reportingOwner><reportingOwnerId><rptOwnerCik>2</rptOwnerCik></reportingOwnerId></reportingOwner></ownershipDocument>'
    : ownershipXml({ extra: body })]);
  docs.push(['an XML fault after the rows wins', ownershipXml({ documentType: null, extra: `<nonDerivativeTable>${many(50)}</nonDerivativeTable><x>` })]);
  docs.push(['a reader failure after rows were read', ownershipXml({ documentType: null, extra: `<nonDerivativeTable>${many(50)}</nonDerivativeTable>` })]);
  for (const [name, short] of docs) {
    const xml = long + short;
    await t.test(name, () => {
      const want = outcome(() => edgar.jsonOwnershipForm(Buffer.from(xml)).toString('utf8'));
      assert.deepEqual(outcome(() => JSON.stringify(parseOwnershipForm(xml))), want);
    });
  }
});
