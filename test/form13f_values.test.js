'use strict';
// parseForm13F: booleans and integers are read strictly; a value that does
// not read leaves an optional field out and fails a required one.
const test = require('node:test');
const assert = require('node:assert/strict');
const { raw, parse, get, set, failsWith } = require('./helpers/form13f_document');

const FI = 'headerData.filerInfo';
const CP = 'formData.coverPage';
const SP = 'formData.summaryPage';
const OM = 'formData.coverPage.otherManagersInfo.otherManager';
const ENTRY = 'formData.summaryPage.otherManagers2Info.otherManager2';

const TRUE_FORMS = ['1', 'Y', 'y', 'TRUE', 'true', 'True', 'tRuE'];
const FALSE_FORMS = ['0', 'N', 'n', 'FALSE', 'false', 'False', 'fal\u017Fe'];
const REFUSED_FORMS = ['yes', 'Yes', 'no', 'T', 'F', '2', '01', '-1', ' Y', 'Y ', '\nN\n', 'TRUE.', 'oui', null, raw('<!-- c -->Y')];

// [XML path, path in the result]
const OPTIONAL_BOOLEANS = [
  [`${FI}.denovoRequest`, `${FI}.denovoRequest`],
  [`${FI}.flags.confirmingCopyFlag`, `${FI}.flags.confirmingCopyFlag`],
  [`${FI}.flags.returnCopyFlag`, `${FI}.flags.returnCopyFlag`],
  [`${FI}.flags.overrideInternetFlag`, `${FI}.flags.overrideInternetFlag`],
  [`${CP}.isAmendment`, `${CP}.isAmendment`],
  [`${CP}.amendmentInfo.confDeniedExpired`, `${CP}.amendmentInfo.confDeniedExpired`],
  [`${SP}.isConfidentialOmitted`, `${SP}.isConfidentialOmitted`],
];

const show = (v) => (v === null ? '<empty>' : typeof v === 'string' ? JSON.stringify(v) : 'raw');

test('optional booleans: accepted forms read, every other text leaves the field out', () => {
  for (const [path, out] of OPTIONAL_BOOLEANS) {
    for (const form of TRUE_FORMS) assert.equal(get(parse(set(path, form)), out), true, `${path} ${show(form)}`);
    for (const form of FALSE_FORMS) assert.equal(get(parse(set(path, form)), out), false, `${path} ${show(form)}`);
    for (const form of REFUSED_FORMS) {
      const cut = out.lastIndexOf('.');
      const parent = get(parse(set(path, form)), out.slice(0, cut));
      assert.equal(Object.hasOwn(parent, out.slice(cut + 1)), false, `${path} ${show(form)}`);
    }
  }
});

test('provideInfoForInstruction5 is a required boolean: refused forms fail', () => {
  const path = `${CP}.provideInfoForInstruction5`;
  for (const form of TRUE_FORMS) assert.equal(get(parse(set(path, form)), path), true, show(form));
  for (const form of FALSE_FORMS) assert.equal(get(parse(set(path, form)), path), false, show(form));
  for (const form of REFUSED_FORMS) failsWith(assert, set(path, form), 'provideInfoForInstruction5 not found', show(form));
});

test('liveTestFlag and other yes/no-looking texts stay strings', () => {
  assert.equal(get(parse(set(`${FI}.liveTestFlag`, 'Y')), `${FI}.liveTestFlag`), 'Y');
  assert.equal(get(parse(set(`${FI}.filer.credentials.cik`, '0000000001')), `${FI}.filer.credentials.cik`), '0000000001');
  assert.equal(get(parse(set(`${CP}.filingManager.address.zipCode`, '00501')), `${CP}.filingManager.address.zipCode`), '00501');
});

// Texts and what a 32-bit field makes of them (undefined: left out).
const INT32_CASES = [
  ['1', 1],
  ['0', 0],
  ['007', 7],
  ['+5', 5],
  ['-3', -3],
  ['2147483647', 2147483647],
  ['-2147483648', -2147483648],
  ['2147483648', undefined],
  ['-2147483649', undefined],
  ['5000000000', undefined],
  [' 5', undefined],
  ['5 ', undefined],
  ['5.0', undefined],
  ['1,000', undefined],
  ['1e3', undefined],
  ['0x10', undefined],
  ['+', undefined],
  ['', undefined],
  ['one', undefined],
];

test('optional 32-bit integers: amendmentNumber, crdNumber, sequenceNumber', () => {
  const fields = [
    [`${CP}.amendmentNo`, `${CP}.amendmentNumber`],
    [`${CP}.crdNumber`, `${CP}.crdNumber`],
    [`${OM}.crdNumber`, `${OM}.crdNumber`],
    [`${ENTRY}.0.otherManager.crdNumber`, 'formData.summaryPage.otherManagers.0.manager.crdNumber'],
    [`${ENTRY}.0.sequenceNumber`, 'formData.summaryPage.otherManagers.0.sequenceNumber'],
  ];
  for (const [path, out] of fields) {
    for (const [text, expected] of INT32_CASES) {
      const result = parse(set(path, text));
      const cut = out.lastIndexOf('.');
      const parent = get(result, out.slice(0, cut));
      const key = out.slice(cut + 1);
      assert.equal(parent[key], expected, `${path} ${JSON.stringify(text)}`);
      assert.equal(Object.hasOwn(parent, key), expected !== undefined, `${path} ${JSON.stringify(text)}`);
    }
  }
  // The form's element name never shows.
  const cover = parse(set(`${CP}.amendmentNo`, '1')).formData.coverPage;
  assert.equal(cover.amendmentNumber, 1);
  assert.equal(Object.hasOwn(cover, 'amendmentNo'), false);
});

test('the summary counts are required 32-bit integers', () => {
  for (const name of ['otherIncludedManagersCount', 'tableEntryTotal']) {
    for (const [text, expected] of INT32_CASES) {
      const edit = set(`${SP}.${name}`, text);
      if (expected === undefined) failsWith(assert, edit, `${name} not found`, `${name} ${JSON.stringify(text)}`);
      else assert.equal(parse(edit).formData.summaryPage[name], expected, `${name} ${JSON.stringify(text)}`);
    }
  }
});

test('tableValueTotal is the one 64-bit integer', () => {
  const cases = [
    ['5000000000', 5000000000],
    ['2147483648', 2147483648],
    ['-2147483649', -2147483649],
    ['9007199254740993', 9007199254740992], // 2^53 + 1 becomes the nearest double
    ['9223372036854775807', 9223372036854775807],
    ['-9223372036854775808', -9223372036854775808],
    ['+0012', 12],
    ['9223372036854775808', undefined],
    ['-9223372036854775809', undefined],
    ['1,000', undefined],
    ['1000.00', undefined],
    [' 1000', undefined],
    ['', undefined],
  ];
  for (const [text, expected] of cases) {
    const edit = set(`${SP}.tableValueTotal`, text);
    if (expected === undefined) failsWith(assert, edit, 'tableValueTotal not found', JSON.stringify(text));
    else assert.equal(parse(edit).formData.summaryPage.tableValueTotal, expected, JSON.stringify(text));
  }
});
