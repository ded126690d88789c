'use strict';
// parseOwnershipForm: the document fields, the issuer, the reporting owners,
// footnotes and signatures, and which failure is reported.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseOwnershipForm } = require('..');
const { ISSUER, OWNER, ownershipXml: form } = require('./helpers/ownership_document');

const SIGNATURE = '<ownerSignature><signatureName>/s/ J. Doe</signatureName><signatureDate>2024-03-04</signatureDate></ownerSignature>';
const parse = (over) => parseOwnershipForm(form(over));
const fails = (xml, message, label) =>
  assert.throws(() => parseOwnershipForm(xml), (e) => e instanceof Error && e.code === 'GenericFailure' && e.message === message, label ?? xml);

test('a minimal document has exactly its required properties and two empty lists', () => {
  const r = parse();
  assert.deepEqual(Object.keys(r), ['documentType', 'periodOfReport', 'issuer', 'reportingOwners', 'footnotes', 'ownerSignatures']);
  assert.deepEqual(r, {
    documentType: '4',
    periodOfReport: '2024-03-01',
    issuer: { cik: '0000320193', tradingSymbol: 'AAPL' },
    reportingOwners: [{ id: { cik: '0001214156' } }],
    footnotes: [],
    ownerSignatures: [],
  });
});

test('a full document has its sixteen properties in a fixed order, whatever the element order', () => {
  const parts = [
    '<ownerSignature><signatureName>N</signatureName><signatureDate>D</signatureDate></ownerSignature>',
    '<remarks>R</remarks>',
    '<footnotes><footnote id="F1">note</footnote></footnotes>',
    '<derivativeTable/>',
    '<nonDerivativeTable/>',
    '<aff10b5One>0</aff10b5One>',
    OWNER,
    '<issuer><issuerTradingSymbol>S</issuerTradingSymbol><issuerName>Apple Inc.</issuerName><issuerCik>C</issuerCik></issuer>',
    '<form4TransactionsReported>1</form4TransactionsReported>',
    '<form3HoldingsReported>0</form3HoldingsReported>',
    '<notSubjectToSection16>N</notSubjectToSection16>',
    '<noSecuritiesOwned>Y</noSecuritiesOwned>',
    '<dateOfOriginalSubmission>2024-01-01</dateOfOriginalSubmission>',
    '<periodOfReport>2024-03-01</periodOfReport>',
    '<documentType>4/A</documentType>',
    '<schemaVersion>X0508</schemaVersion>',
  ];
  const r = parseOwnershipForm(`<ownershipDocument>${parts.join('\n')}</ownershipDocument>`);
  assert.deepEqual(Object.keys(r), [
    'schemaVersion', 'documentType', 'periodOfReport', 'dateOfOriginalSubmission', 'noSecuritiesOwned', 'notSubjectToSection16',
    'form3HoldingsReported', 'form4TransactionsReported', 'issuer', 'reportingOwners', 'aff10B5One', 'nonDerivativeTable',
    'derivativeTable', 'footnotes', 'remarks', 'ownerSignatures',
  ]);
  assert.deepEqual(r.issuer, { cik: 'C', name: 'Apple Inc.', tradingSymbol: 'S' });
  assert.deepEqual(Object.keys(r.issuer), ['cik', 'name', 'tradingSymbol']);
  assert.deepEqual([r.noSecuritiesOwned, r.notSubjectToSection16, r.form3HoldingsReported, r.form4TransactionsReported, r.aff10B5One],
    [true, false, false, true, false]);
  assert.equal(r.schemaVersion, 'X0508');
  assert.equal(r.documentType, '4/A');
  assert.equal(r.dateOfOriginalSubmission, '2024-01-01');
  assert.equal(r.remarks, 'R');
});

test('failures are reported in a fixed order', () => {
  // Each required part, in the order the reader checks them. Removing a part
  // and every later one reports that part; so does removing it alone.
  const required = ['documentType', 'periodOfReport', 'issuer', 'issuerCik', 'issuerTradingSymbol', 'reportingOwner', 'signatureName', 'signatureDate'];
  const build = (missing) => {
    const has = (name) => !missing.includes(name);
    const issuer = has('issuer')
      ? `<issuer>${has('issuerCik') ? '<issuerCik>1</issuerCik>' : ''}${has('issuerTradingSymbol') ? '<issuerTradingSymbol>S</issuerTradingSymbol>' : ''}</issuer>`
      : '';
    const signature = `<ownerSignature>${has('signatureName') ? '<signatureName>N</signatureName>' : ''}${has('signatureDate') ? '<signatureDate>D</signatureDate>' : ''}</ownerSignature>`;
    return form({
      documentType: has('documentType') ? '<documentType>4</documentType>' : null,
      periodOfReport: has('periodOfReport') ? '<periodOfReport>2024-03-01</periodOfReport>' : null,
      issuer,
      reportingOwner: has('reportingOwner') ? OWNER : null,
      extra: signature,
    });
  };
  assert.deepEqual(parseOwnershipForm(build([])).ownerSignatures, [{ name: 'N', date: 'D' }]);
  required.forEach((name, i) => {
    fails(build(required.slice(i)), `${name} not found`, `without ${required.slice(i).join(', ')}`);
    fails(build([name]), `${name} not found`, `without ${name}`);
  });
});

test('required texts must be present and non-empty, and are kept as written', () => {
  const failing = [
    [{ documentType: '<documentType/>' }, 'documentType not found'],
    [{ documentType: '<documentType><!-- 4 -->4</documentType>' }, 'documentType not found'],
    [{ documentType: '<documentType/><documentType>4</documentType>' }, 'documentType not found'],
    [{ periodOfReport: '<periodOfReport/>' }, 'periodOfReport not found'],
    [{ periodOfReport: '<periodOfReport></periodOfReport>' }, 'periodOfReport not found'],
    [{ issuer: '<issuer/>' }, 'issuerCik not found'],
    [{ issuer: '<issuer><issuerCik/><issuerTradingSymbol>S</issuerTradingSymbol></issuer>' }, 'issuerCik not found'],
    [{ issuer: '<issuer><issuerCik>1</issuerCik><issuerTradingSymbol></issuerTradingSymbol></issuer>' }, 'issuerTradingSymbol not found'],
    [{ issuer: `<issuer><issuerTradingSymbol>S</issuerTradingSymbol></issuer>${ISSUER}` }, 'issuerCik not found'],
    [{ issuer: `<wrapper>${ISSUER}</wrapper>` }, 'issuer not found'],
    [{ issuer: '<Issuer><issuerCik>1</issuerCik><issuerTradingSymbol>S</issuerTradingSymbol></Issuer>' }, 'issuer not found'],
  ];
  for (const [over, message] of failing) fails(form(over), message);

  const kept = [
    [{ periodOfReport: '<periodOfReport> 2024-03-01 </periodOfReport>' }, (r) => r.periodOfReport, ' 2024-03-01 '],
    [{ documentType: '<documentType> </documentType>' }, (r) => r.documentType, ' '],
    [{ documentType: '<documentType>4<!-- c -->/A</documentType>' }, (r) => r.documentType, '4'],
    [{ documentType: '<documentType>4</documentType><documentType>5</documentType>' }, (r) => r.documentType, '4'],
    [{ issuer: `${ISSUER}<issuer><issuerCik>2</issuerCik><issuerTradingSymbol>X</issuerTradingSymbol></issuer>` }, (r) => r.issuer.cik, '0000320193'],
    [{ issuer: '<issuer><issuerCik>\n  0000320193\n</issuerCik><issuerName>A &amp; B \u{1F600}</issuerName><issuerTradingSymbol>AB</issuerTradingSymbol></issuer>' },
      (r) => r.issuer, { cik: '\n  0000320193\n', name: 'A & B \u{1F600}', tradingSymbol: 'AB' }],
    [{ issuer: '<issuer><issuerCik>1</issuerCik><issuerName/><issuerTradingSymbol>S</issuerTradingSymbol></issuer>' }, (r) => Object.keys(r.issuer), ['cik', 'tradingSymbol']],
    [{ extra: '<remarks>line 1\n  line 2</remarks><remarks>later</remarks>' }, (r) => r.remarks, 'line 1\n  line 2'],
    [{ extra: '<remarks/>' }, (r) => 'remarks' in r, false],
    [{ extra: '<dateOfOriginalSubmission>2024-01-01 </dateOfOriginalSubmission>' }, (r) => r.dateOfOriginalSubmission, '2024-01-01 '],
  ];
  for (const [over, pick, expected] of kept) assert.deepEqual(pick(parse(over)), expected, JSON.stringify(over));
});

test('document flags accept exactly the boolean forms; aff10b5One becomes aff10B5One', () => {
  const cases = [
    ['1', true], ['Y', true], ['y', true], ['true', true], ['TRUE', true],
    ['0', false], ['N', false], ['false', false], ['False', false],
    ['yes', undefined], ['no', undefined], [' 1', undefined], ['1\n', undefined], ['', undefined], ['T', undefined], ['2', undefined],
  ];
  const flags = ['noSecuritiesOwned', 'notSubjectToSection16', 'form3HoldingsReported', 'form4TransactionsReported'];
  for (const [text, expected] of cases) {
    for (const flag of flags) {
      const r = parse({ extra: `<${flag}>${text}</${flag}>` });
      assert.equal(r[flag], expected, `${flag} ${JSON.stringify(text)}`);
      assert.equal(flag in r, expected !== undefined, `${flag} ${JSON.stringify(text)}`);
    }
    const r = parse({ extra: `<aff10b5One>${text}</aff10b5One>` });
    assert.equal(r.aff10B5One, expected, `aff10b5One ${JSON.stringify(text)}`);
    assert.equal('aff10b5One' in r, false);
  }
  assert.equal('aff10B5One' in parse({ extra: '<aff10B5One>1</aff10B5One>' }), false);
  assert.equal(parse({ extra: '<aff10b5One>1</aff10b5One><aff10b5One>0</aff10b5One>' }).aff10B5One, true);
});

test('the root element name, namespaces and prefixes do not matter', () => {
  const plain = parse({ extra: `${SIGNATURE}<footnotes><footnote id="F1">n</footnote></footnotes>` });
  const body = form({ extra: `${SIGNATURE}<footnotes><footnote id="F1">n</footnote></footnotes>` });
  const variants = [
    body.replace(/ownershipDocument/g, 'anything'),
    body.replace('<ownershipDocument>', '<ownershipDocument xmlns="http://www.sec.gov/edgar/ownership">'),
    body.replace(/<(\/?)(\w+)/g, '<$1o:$2').replace('<o:ownershipDocument>', '<o:ownershipDocument xmlns:o="urn:o">'),
    `<?xml version="1.0" encoding="UTF-8"?>\n<!-- filed -->\n${body}\n<?pi x?>`,
  ];
  for (const xml of variants) assert.deepEqual(parseOwnershipForm(xml), plain, xml);
  // Only direct children of the root are read.
  fails(`<outer>${body}</outer>`, 'documentType not found');
});

test('reporting owners', () => {
  const owner = (inner) => `<reportingOwner>${inner}</reportingOwner>`;
  const id = (inner) => `<reportingOwnerId>${inner}</reportingOwnerId>`;
  const cases = [
    [owner(id('<rptOwnerCik>0001214156</rptOwnerCik>')), [{ id: { cik: '0001214156' } }]],
    [owner(id('<rptOwnerName>DOE JOHN</rptOwnerName><rptOwnerCcc>abc</rptOwnerCcc><rptOwnerCik> 01 </rptOwnerCik>')),
      [{ id: { cik: ' 01 ', ccc: 'abc', name: 'DOE JOHN' } }]],
    [owner('<reportingOwnerRelationship/><reportingOwnerAddress/>' + id('<rptOwnerCik>1</rptOwnerCik>')),
      [{ id: { cik: '1' }, address: {}, relationship: {} }]],
    [owner(id('<rptOwnerCik>1</rptOwnerCik>') + '<reportingOwnerAddress><rptOwnerStateDescription>X</rptOwnerStateDescription>'
      + '<rptOwnerZipCode> 95014 </rptOwnerZipCode><rptOwnerState>CA</rptOwnerState><rptOwnerCity>CUPERTINO</rptOwnerCity>'
      + '<rptOwnerStreet2/><rptOwnerStreet1>ONE APPLE PARK WAY</rptOwnerStreet1></reportingOwnerAddress>'),
      [{ id: { cik: '1' }, address: { street1: 'ONE APPLE PARK WAY', city: 'CUPERTINO', state: 'CA', zipCode: ' 95014 ', stateDescription: 'X' } }]],
    [owner(id('<rptOwnerCik>1</rptOwnerCik>') + '<reportingOwnerRelationship><otherText>o</otherText><officerTitle>CEO</officerTitle>'
      + '<isOther>yes</isOther><isTenPercentOwner>N</isTenPercentOwner><isOfficer>0</isOfficer><isDirector>1</isDirector></reportingOwnerRelationship>'),
      [{ id: { cik: '1' }, relationship: { isDirector: true, isOfficer: false, isTenPercentOwner: false, officerTitle: 'CEO', otherText: 'o' } }]],
    [owner(id('<rptOwnerCik>1</rptOwnerCik>') + '<reportingOwnerRelationship><officerTitle>CFO</officerTitle></reportingOwnerRelationship>'),
      [{ id: { cik: '1' }, relationship: { officerTitle: 'CFO' } }]],
    [owner(id('<rptOwnerCik>1</rptOwnerCik>') + id('<rptOwnerCik>2</rptOwnerCik>') + '<reportingOwnerAddress><rptOwnerCity>A</rptOwnerCity></reportingOwnerAddress>'
      + '<reportingOwnerAddress><rptOwnerCity>B</rptOwnerCity></reportingOwnerAddress>'), [{ id: { cik: '1' }, address: { city: 'A' } }]],
    [owner(id('<rptOwnerCik>1</rptOwnerCik>')) + '<remarks/>' + owner(id('<rptOwnerCik>2</rptOwnerCik>')),
      [{ id: { cik: '1' } }, { id: { cik: '2' } }]],
  ];
  for (const [xml, expected] of cases) {
    const owners = parse({ reportingOwner: xml }).reportingOwners;
    assert.deepEqual(owners, expected, xml);
    owners.forEach((o, i) => {
      assert.deepEqual(Object.keys(o), Object.keys(expected[i]), xml);
      for (const k of Object.keys(o)) assert.deepEqual(Object.keys(o[k]), Object.keys(expected[i][k]), `${xml} ${k}`);
    });
  }
  const full = parse({ reportingOwner: cases[4][0].replace('<otherText>', '<isOther>1</isOther><otherText>') }).reportingOwners[0];
  assert.deepEqual(Object.keys(full.relationship), ['isDirector', 'isOfficer', 'isTenPercentOwner', 'isOther', 'officerTitle', 'otherText']);
  assert.deepEqual(Object.keys(parse({ reportingOwner: cases[3][0].replace('<rptOwnerStreet2/>', '<rptOwnerStreet2>S2</rptOwnerStreet2>') })
    .reportingOwners[0].address), ['street1', 'street2', 'city', 'state', 'zipCode', 'stateDescription']);

  const failing = [
    null,
    '<reportingOwner/>',
    owner('<rptOwnerCik>1</rptOwnerCik>'),
    owner(id('')),
    owner(id('<rptOwnerCik/>')),
    owner(id('<rptOwnerCik><!-- c -->1</rptOwnerCik>')),
    owner(id('<rptOwnerName>X</rptOwnerName>') + id('<rptOwnerCik>1</rptOwnerCik>')),
    OWNER + owner('<reportingOwnerAddress/>'),
    owner(id('<rptOwnerName>X</rptOwnerName>')) + OWNER,
    `<wrapper>${OWNER}</wrapper>`,
  ];
  for (const xml of failing) {
    fails(form({ reportingOwner: xml, extra: '<ownerSignature/>' }), 'reportingOwner not found', String(xml));
  }
});

test('footnotes from every footnotes element, in document order', () => {
  const cases = [
    ['', []],
    ['<footnotes/>', []],
    ['<footnotes><footnote id="F1">One.</footnote><footnote id="F2">Two.</footnote></footnotes>', [{ id: 'F1', note: 'One.' }, { id: 'F2', note: 'Two.' }]],
    ['<footnotes><footnote>no id</footnote><footnote id="F2"/><footnote id="F3"></footnote></footnotes>', [{ note: 'no id' }, { id: 'F2' }, { id: 'F3' }]],
    ['<footnotes><footnote id="F1">a</footnote></footnotes><remarks>r</remarks><footnotes><footnote id="F2">b</footnote></footnotes>',
      [{ id: 'F1', note: 'a' }, { id: 'F2', note: 'b' }]],
    ['<footnote id="F0">outside</footnote><footnotes><footnote id="F1">in</footnote></footnotes>', [{ id: 'F1', note: 'in' }]],
    ['<footnotes><wrapper><footnote id="F9">deep</footnote></wrapper><!-- c -->text<footnoteId id="F8"/></footnotes>', []],
    ['<footnotes><footnote id="F1">x</footnote><footnote id="F1">y</footnote></footnotes>', [{ id: 'F1', note: 'x' }, { id: 'F1', note: 'y' }]],
    ['<footnotes><footnote id="F1">\n      Line one,\n        line two.\n    </footnote></footnotes>', [{ id: 'F1', note: '\n      Line one,\n        line two.\n    ' }]],
    ['<footnotes><footnote id="F1"><!-- c -->after</footnote><footnote id="F2">before<b>bold</b>after</footnote></footnotes>',
      [{ id: 'F1' }, { id: 'F2', note: 'before' }]],
    ['<footnotes><footnote id="F1">A &lt; B &amp; <![CDATA[C > D]]></footnote></footnotes>', [{ id: 'F1', note: 'A < B & C > D' }]],
    ['<footnotes xmlns:x="urn:x"><x:footnote x:id="P" id="F1">n</x:footnote><footnote x:id="Q">m</footnote></footnotes>', [{ id: 'F1', note: 'n' }, { note: 'm' }]],
    ['<footnotes><footnote id="">e</footnote></footnotes>', [{ id: '', note: 'e' }]],
  ];
  for (const [xml, expected] of cases) {
    const { footnotes } = parse({ extra: xml });
    assert.deepEqual(footnotes, expected, xml);
    footnotes.forEach((f, i) => assert.deepEqual(Object.keys(f), Object.keys(expected[i]), xml));
  }
  assert.deepEqual(Object.keys(parse({ extra: '<footnotes><footnote id="F1">n</footnote></footnotes>' }).footnotes[0]), ['id', 'note']);
});

test('owner signatures', () => {
  const sig = (inner) => `<ownerSignature>${inner}</ownerSignature>`;
  const cases = [
    ['', []],
    [SIGNATURE, [{ name: '/s/ J. Doe', date: '2024-03-04' }]],
    [sig('<signatureDate> 03/04/2024 </signatureDate><signatureName>A</signatureName>'), [{ name: 'A', date: ' 03/04/2024 ' }]],
    [sig('<signatureName>A</signatureName><signatureDate>D</signatureDate>') + '<remarks/>' + sig('<signatureName>B</signatureName><signatureDate>E</signatureDate>'),
      [{ name: 'A', date: 'D' }, { name: 'B', date: 'E' }]],
    [`<wrapper>${sig('')}</wrapper>`, []],
  ];
  for (const [xml, expected] of cases) {
    const { ownerSignatures } = parse({ extra: xml });
    assert.deepEqual(ownerSignatures, expected, xml);
    ownerSignatures.forEach((s) => assert.deepEqual(Object.keys(s), ['name', 'date']));
  }
  const failing = [
    [sig(''), 'signatureName not found'],
    ['<ownerSignature/>', 'signatureName not found'],
    [sig('<signatureDate>D</signatureDate>'), 'signatureName not found'],
    [sig('<signatureName/><signatureDate>D</signatureDate>'), 'signatureName not found'],
    [sig('<signatureName>A</signatureName>'), 'signatureDate not found'],
    [sig('<signatureName>A</signatureName><signatureDate></signatureDate>'), 'signatureDate not found'],
    [SIGNATURE + sig('<signatureName>B</signatureName>'), 'signatureDate not found'],
    [sig('<signatureName>B</signatureName>') + sig('<signatureDate>D</signatureDate>'), 'signatureDate not found'],
  ];
  for (const [xml, message] of failing) fails(form({ extra: xml }), message);
});

test('a call after a failed one reads normally', () => {
  fails(form({ documentType: null }), 'documentType not found');
  assert.equal(parse().documentType, '4');
});
