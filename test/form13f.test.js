'use strict';
// parseForm13F: the result as a whole, header data, and how elements are
// found (by local name, among the direct children of their own parent).
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseForm13F } = require('..');
const { raw, baseDocument, render, parse, get, set, drop, edits, failsWith } = require('./helpers/form13f_document');

const MANAGER_1 = { cik: '0000000001', name: 'Other Manager 1', form13FFileNumber: '028-00001', crdNumber: 100, secFileNumber: '801-00001' };
const MANAGER_2 = { cik: '0000000002', name: 'Other Manager 2', form13FFileNumber: '028-00002', crdNumber: 200, secFileNumber: '801-00002' };

const FULL = {
  schemaVersion: 'X0202',
  headerData: {
    submissionType: '13F-HR',
    filerInfo: {
      liveTestFlag: 'LIVE',
      flags: { confirmingCopyFlag: false, returnCopyFlag: true, overrideInternetFlag: false },
      filer: { credentials: { cik: '0001234567', ccc: 'XXXXXXXX' }, fileNumber: '028-12345' },
      contact: { name: 'Jane Roe', phoneNumber: '555-0100', emailAddress: 'jane@example.com' },
      notifications: { emailAddress: 'ops@example.com' },
      periodOfReport: '12-31-2024',
      denovoRequest: false,
    },
  },
  formData: {
    coverPage: {
      reportCalendarOrQuarter: '12-31-2024',
      isAmendment: true,
      amendmentNumber: 2,
      amendmentInfo: {
        amendmentType: 'RESTATEMENT',
        confDeniedExpired: false,
        dataDeniedExpired: '01-15-2025',
        dateReported: '02-14-2025',
        reasonForNonConfidentiality: 'Expired',
      },
      filingManager: {
        name: 'Example Capital & Co LLC',
        address: { street1: '1 Main St', street2: 'Suite 200', city: 'Boston', stateOrCountry: 'MA', zipCode: '02110' },
      },
      reportType: '13F COMBINATION REPORT',
      form13FFileNumber: '028-12345',
      crdNumber: 287736,
      secFileNumber: '801-12345',
      otherManagersInfo: { otherManager: MANAGER_1 },
      provideInfoForInstruction5: false,
      additionalInformation: 'None.',
    },
    signatureBlock: {
      name: 'Jane Roe',
      title: 'Chief Compliance Officer',
      phone: '555-0100',
      signature: '/s/ Jane Roe',
      city: 'Boston',
      stateOrCountry: 'MA',
      signatureDate: '02-14-2025',
    },
    summaryPage: {
      otherIncludedManagersCount: 1,
      tableEntryTotal: 79,
      tableValueTotal: 90945582,
      isConfidentialOmitted: false,
      otherManagers: [{ sequenceNumber: 1, manager: MANAGER_2 }],
    },
    documents: [
      { conformedName: 'infotable.xml', conformedDocumentType: 'INFORMATION TABLE', description: 'Holdings', contents: 'PGluZm9UYWJsZT4=' },
    ],
  },
};

// Every key path of a value, in property order, so that order differences show.
function keyPaths(value, prefix = '') {
  if (value === null || typeof value !== 'object') return [];
  return Object.keys(value).flatMap((k) => [prefix + k, ...keyPaths(value[k], `${prefix}${k}.`)]);
}

test('a complete document gives every property, renamed where the form says, in declaration order', () => {
  const result = parse();
  assert.deepEqual(result, FULL);
  assert.deepEqual(keyPaths(result), keyPaths(FULL));
  assert.equal(Object.getPrototypeOf(result), Object.prototype);
});

test('the result keys with and without schemaVersion', () => {
  const cases = [
    ['with schemaVersion', undefined, ['schemaVersion', 'headerData', 'formData']],
    ['without schemaVersion', drop('schemaVersion'), ['headerData', 'formData']],
    ['schemaVersion written after the other children', edits(drop('schemaVersion'), set('schemaVersion', 'X0202')), ['schemaVersion', 'headerData', 'formData']],
    ['empty schemaVersion', set('schemaVersion', null), ['headerData', 'formData']],
    ['schemaVersion inside headerData', edits(drop('schemaVersion'), set('headerData.schemaVersion', 'X0202')), ['headerData', 'formData']],
  ];
  for (const [label, edit, keys] of cases) {
    assert.deepEqual(Object.keys(parse(edit)), keys, label);
  }
});

test('a document with only the required elements has only the required properties', () => {
  const result = parse(
    drop(
      'schemaVersion',
      'headerData.filerInfo.flags',
      'headerData.filerInfo.filer.fileNumber',
      'headerData.filerInfo.contact',
      'headerData.filerInfo.notifications',
      'headerData.filerInfo.denovoRequest',
      'formData.coverPage.isAmendment',
      'formData.coverPage.amendmentNo',
      'formData.coverPage.amendmentInfo',
      'formData.coverPage.filingManager.address.street2',
      'formData.coverPage.form13FFileNumber',
      'formData.coverPage.crdNumber',
      'formData.coverPage.secFileNumber',
      'formData.coverPage.otherManagersInfo',
      'formData.coverPage.additionalInformation',
      'formData.summaryPage',
      'formData.documents',
    ),
  );
  assert.deepEqual(keyPaths(result), [
    'headerData',
    'headerData.submissionType',
    'headerData.filerInfo',
    'headerData.filerInfo.liveTestFlag',
    'headerData.filerInfo.filer',
    'headerData.filerInfo.filer.credentials',
    'headerData.filerInfo.filer.credentials.cik',
    'headerData.filerInfo.filer.credentials.ccc',
    'headerData.filerInfo.periodOfReport',
    'formData',
    'formData.coverPage',
    'formData.coverPage.reportCalendarOrQuarter',
    'formData.coverPage.filingManager',
    'formData.coverPage.filingManager.name',
    'formData.coverPage.filingManager.address',
    'formData.coverPage.filingManager.address.street1',
    'formData.coverPage.filingManager.address.city',
    'formData.coverPage.filingManager.address.stateOrCountry',
    'formData.coverPage.filingManager.address.zipCode',
    'formData.coverPage.reportType',
    'formData.coverPage.provideInfoForInstruction5',
    'formData.signatureBlock',
    'formData.signatureBlock.name',
    'formData.signatureBlock.title',
    'formData.signatureBlock.phone',
    'formData.signatureBlock.signature',
    'formData.signatureBlock.city',
    'formData.signatureBlock.stateOrCountry',
    'formData.signatureBlock.signatureDate',
    'formData.documents',
  ]);
  assert.deepEqual(result.formData.documents, []);
});

test('elements are matched by local name whatever the root, prefix or namespace', () => {
  const cases = [
    ['another root name', { root: 'somethingElse' }],
    ['no namespace at all', { attributes: '' }],
    ['a prefix on every element', { prefix: 'f', attributes: 'xmlns:f="http://www.sec.gov/edgar/thirteenffiler"' }],
    ['a prefix bound to an unrelated namespace', { prefix: 'q', attributes: 'xmlns:q="urn:example:other"' }],
    ['an unrelated default namespace', { attributes: 'xmlns="urn:example:other"' }],
  ];
  for (const [label, options] of cases) {
    assert.deepEqual(parse(undefined, options), FULL, label);
  }
  // Mixed, as real filings write the address in the common namespace.
  const mixed = render(undefined).replace(/<(\/?)(street1|city|zipCode)>/g, '<$1com:$2>');
  assert.deepEqual(parseForm13F(mixed), FULL);
});

test('empty flags, contact, notifications, amendmentInfo and otherManagersInfo give empty objects', () => {
  const cases = [
    ['headerData.filerInfo.flags', null],
    ['headerData.filerInfo.contact', null],
    ['headerData.filerInfo.notifications', null],
    ['formData.coverPage.amendmentInfo', null],
    ['formData.coverPage.otherManagersInfo', null],
    // Present but with no child that the reader knows, or none that reads.
    ['headerData.filerInfo.flags', { confirmingCopyFlag: 'maybe', returnCopyFlag: null, other: 'x' }],
    ['headerData.filerInfo.contact', { name: 'Jane', phoneNumber: '555', emailAddress: 'jane@example.com' }],
    ['headerData.filerInfo.notifications', raw('\n  <!-- none -->\n  ')],
    ['formData.coverPage.amendmentInfo', { dateReported: '02-14-2025', amendmentNo: '1' }],
    ['formData.coverPage.otherManagersInfo', { otherManager2: { otherManager: { name: 'x' } } }],
  ];
  for (const [path, value] of cases) {
    assert.deepEqual(get(parse(set(path, value)), path), {}, `${path} = ${JSON.stringify(value)}`);
  }
  // Absent elements leave the property out instead.
  for (const path of ['headerData.filerInfo.flags', 'headerData.filerInfo.contact', 'headerData.filerInfo.notifications', 'formData.coverPage.amendmentInfo', 'formData.coverPage.otherManagersInfo']) {
    const cut = path.lastIndexOf('.');
    assert.equal(Object.hasOwn(get(parse(drop(path)), path.slice(0, cut)), path.slice(cut + 1)), false, path);
  }
});

test('texts are kept exactly as written', () => {
  const cases = [
    ['headerData.filerInfo.filer.credentials.cik', '  0001234567  ', '  0001234567  '],
    ['headerData.filerInfo.periodOfReport', '\n12-31-2024\n', '\n12-31-2024\n'],
    ['formData.coverPage.filingManager.address.zipCode', '02110-1234', '02110-1234'],
    ['formData.coverPage.filingManager.name', raw('AT&amp;T &#x1F600; <![CDATA[<Fund>]]> Ltd'), 'AT&T \u{1F600} <Fund> Ltd'],
    ['formData.coverPage.additionalInformation', 'line one\r\nline two', 'line one\nline two'],
    ['headerData.filerInfo.liveTestFlag', 'TEST', 'TEST'],
    // Only the first text node counts: text after a comment is not added.
    ['formData.signatureBlock.signature', raw('/s/ Jane<!-- c --> Roe'), '/s/ Jane'],
  ];
  for (const [path, value, expected] of cases) {
    assert.equal(get(parse(set(path, value)), path), expected, path);
  }
});

test('the first of several same-named children decides', () => {
  const cases = [
    ['headerData.filerInfo.notifications', { emailAddress: ['first@example.com', 'second@example.com'] }, 'headerData.filerInfo.notifications.emailAddress', 'first@example.com'],
    ['headerData.submissionType', ['13F-HR', '13F-NT'], 'headerData.submissionType', '13F-HR'],
    ['formData.signatureBlock', [{ ...baseDocument().formData.signatureBlock, name: 'First' }, { name: 'Second' }], 'formData.signatureBlock.name', 'First'],
    ['headerData.filerInfo.flags', [null, { confirmingCopyFlag: 'Y' }], 'headerData.filerInfo.flags', {}],
    ['headerData.filerInfo.notifications', { emailAddress: [null, 'second@example.com'] }, 'headerData.filerInfo.notifications', {}],
  ];
  for (const [path, value, resultPath, expected] of cases) {
    assert.deepEqual(get(parse(set(path, value)), resultPath), expected, path);
  }
  // A required text whose first element is empty is missing, even when a later one has text.
  failsWith(assert, set('headerData.submissionType', [null, '13F-HR']), 'submissionType not found');
  failsWith(assert, set('formData.coverPage.reportType', [raw('<!-- x -->13F HOLDINGS REPORT'), '13F HOLDINGS REPORT']), 'reportType not found');
});

test('elements in the wrong parent are ignored', () => {
  // Optional elements placed elsewhere simply do not show.
  const ignored = [
    ['fileNumber in credentials', edits(drop('headerData.filerInfo.filer.fileNumber'), set('headerData.filerInfo.filer.credentials.fileNumber', '028-1')), 'headerData.filerInfo.filer', 'fileNumber'],
    ['contactName directly in filerInfo', edits(drop('headerData.filerInfo.contact'), set('headerData.filerInfo.contactName', 'Jane')), 'headerData.filerInfo', 'contact'],
    ['denovoRequest in headerData', edits(drop('headerData.filerInfo.denovoRequest'), set('headerData.denovoRequest', 'Y')), 'headerData.filerInfo', 'denovoRequest'],
    ['flags in filer', edits(drop('headerData.filerInfo.flags'), set('headerData.filerInfo.filer.flags', { returnCopyFlag: 'Y' })), 'headerData.filerInfo', 'flags'],
    ['crdNumber in filingManager', edits(drop('formData.coverPage.crdNumber'), set('formData.coverPage.filingManager.crdNumber', '5')), 'formData.coverPage', 'crdNumber'],
    ['amendmentType in coverPage', edits(drop('formData.coverPage.amendmentInfo'), set('formData.coverPage.amendmentType', 'RESTATEMENT')), 'formData.coverPage', 'amendmentInfo'],
    ['summaryPage in coverPage', edits(drop('formData.summaryPage'), set('formData.coverPage.summaryPage', { otherIncludedManagersCount: '1', tableEntryTotal: '1', tableValueTotal: '1' })), 'formData', 'summaryPage'],
    ['summaryPage at the root', edits(drop('formData.summaryPage'), set('summaryPage', { otherIncludedManagersCount: '1', tableEntryTotal: '1', tableValueTotal: '1' })), 'formData', 'summaryPage'],
    ['otherManager directly in coverPage', edits(drop('formData.coverPage.otherManagersInfo'), set('formData.coverPage.otherManager', { name: 'x' })), 'formData.coverPage', 'otherManagersInfo'],
  ];
  for (const [label, edit, parent, key] of ignored) {
    assert.equal(Object.hasOwn(get(parse(edit), parent), key), false, label);
  }
  // Required elements placed elsewhere are missing.
  const missing = [
    ['periodOfReport in headerData', edits(drop('headerData.filerInfo.periodOfReport'), set('headerData.periodOfReport', '12-31-2024')), 'periodOfReport not found'],
    ['cik directly in filer', edits(drop('headerData.filerInfo.filer.credentials.cik'), set('headerData.filerInfo.filer.cik', '1')), 'cik not found'],
    ['filerInfo at the root', edits((d) => { d.filerInfo = d.headerData.filerInfo; }, drop('headerData.filerInfo')), 'filerInfo not found'],
    ['street1 in filingManager', edits(drop('formData.coverPage.filingManager.address.street1'), set('formData.coverPage.filingManager.street1', '1 Main St')), 'street1 not found'],
    ['coverPage at the root', edits((d) => { d.coverPage = d.formData.coverPage; }, drop('formData.coverPage')), 'coverPage not found'],
    ['signatureBlock in coverPage', edits((d) => { d.formData.coverPage.signatureBlock = d.formData.signatureBlock; }, drop('formData.signatureBlock')), 'signatureBlock not found'],
    ['headerData inside formData', edits((d) => { d.formData.headerData = d.headerData; }, drop('headerData')), 'headerData not found'],
  ];
  for (const [label, edit, message] of missing) failsWith(assert, edit, message, label);
});

test('text that is not XML fails with the XML reader message, without a prefix', () => {
  const cases = [
    ['', 'the document does not have a root node'],
    ['<edgarSubmission><headerData>', 'the root node was opened but never closed'],
    ['<!DOCTYPE x><edgarSubmission/>', 'XML with DTD detected'],
  ];
  for (const [xml, message] of cases) failsWith(assert, xml, message, JSON.stringify(xml));
  failsWith(assert, '<a/>', 'headerData not found');
  failsWith(assert, '<a><formData/></a>', 'headerData not found');
});

test('a call after a failing one is unaffected', () => {
  failsWith(assert, drop('formData'), 'formData not found');
  assert.deepEqual(parse(), FULL);
});
