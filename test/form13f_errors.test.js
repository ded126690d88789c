'use strict';
// parseForm13F stops at the first missing required element; the fixed order
// of the checks decides which message a document with several faults gets.
const test = require('node:test');
const assert = require('node:assert/strict');
const { raw, parse, set, drop, edits, failsWith } = require('./helpers/form13f_document');

const H = 'headerData';
const FI = 'headerData.filerInfo';
const CP = 'formData.coverPage';
const ADDR = 'formData.coverPage.filingManager.address';
const SB = 'formData.signatureBlock';
const SP = 'formData.summaryPage';

test('each required element, when missing, gives its own message', () => {
  const cases = [
    [drop(H), 'headerData not found'],
    [drop(`${H}.submissionType`), 'submissionType not found'],
    [drop(`${FI}`), 'filerInfo not found'],
    [drop(`${FI}.liveTestFlag`), 'liveTestFlag not found'],
    [drop(`${FI}.filer`), 'filer not found'],
    [drop(`${FI}.filer.credentials`), 'credentials not found'],
    [drop(`${FI}.filer.credentials.cik`), 'cik not found'],
    [drop(`${FI}.filer.credentials.ccc`), 'ccc not found'],
    [drop(`${FI}.periodOfReport`), 'periodOfReport not found'],
    [drop('formData'), 'formData not found'],
    [drop(CP), 'coverPage not found'],
    [drop(`${CP}.reportCalendarOrQuarter`), 'reportCalendarOrQuarter not found'],
    [drop(`${CP}.filingManager`), 'filingManager not found'],
    [drop(`${CP}.filingManager.name`), 'name not found'],
    [drop(`${CP}.filingManager.address`), 'address not found'],
    [drop(`${ADDR}.street1`), 'street1 not found'],
    [drop(`${ADDR}.city`), 'city not found'],
    [drop(`${ADDR}.stateOrCountry`), 'stateOrCountry not found'],
    [drop(`${ADDR}.zipCode`), 'zipCode not found'],
    [drop(`${CP}.reportType`), 'reportType not found'],
    [drop(`${CP}.provideInfoForInstruction5`), 'provideInfoForInstruction5 not found'],
    [drop(SB), 'signatureBlock not found'],
    [drop(`${SB}.name`), 'name not found'],
    [drop(`${SB}.title`), 'title not found'],
    [drop(`${SB}.phone`), 'phone not found'],
    [drop(`${SB}.signature`), 'signature not found'],
    [drop(`${SB}.city`), 'city not found'],
    [drop(`${SB}.stateOrCountry`), 'stateOrCountry not found'],
    [drop(`${SB}.signatureDate`), 'signatureDate not found'],
    [drop(`${SP}.otherIncludedManagersCount`), 'otherIncludedManagersCount not found'],
    [drop(`${SP}.tableEntryTotal`), 'tableEntryTotal not found'],
    [drop(`${SP}.tableValueTotal`), 'tableValueTotal not found'],
  ];
  for (const [edit, message] of cases) failsWith(assert, edit, message);
});

test('an empty element, or one that starts with something other than text, counts as missing', () => {
  const forms = [
    ['empty', null],
    ['start and end tag only', raw('')],
    ['a comment first', raw('<!-- x -->LIVE')],
    ['a child element first', raw('<b>LIVE</b>')],
    ['a processing instruction first', raw('<?pi x?>LIVE')],
  ];
  const fields = [
    [`${H}.submissionType`, 'submissionType'],
    [`${FI}.liveTestFlag`, 'liveTestFlag'],
    [`${FI}.filer.credentials.cik`, 'cik'],
    [`${FI}.periodOfReport`, 'periodOfReport'],
    [`${CP}.reportCalendarOrQuarter`, 'reportCalendarOrQuarter'],
    [`${ADDR}.zipCode`, 'zipCode'],
    [`${CP}.provideInfoForInstruction5`, 'provideInfoForInstruction5'],
    [`${SB}.signatureDate`, 'signatureDate'],
    [`${SP}.tableValueTotal`, 'tableValueTotal'],
  ];
  for (const [path, name] of fields) {
    for (const [label, value] of forms) failsWith(assert, set(path, value), `${name} not found`, `${path}: ${label}`);
  }
  // Whitespace is text: a required text of spaces is present (and kept).
  failsWith(assert, edits(set(`${FI}.liveTestFlag`, ' '), drop(`${FI}.filer`)), 'filer not found');
});

test('with several faults the first check in reading order wins', () => {
  const cases = [
    ['neither headerData nor formData', drop(H, 'formData'), 'headerData not found'],
    ['submissionType and filerInfo', drop(`${H}.submissionType`, FI), 'submissionType not found'],
    ['liveTestFlag and filer', drop(`${FI}.liveTestFlag`, `${FI}.filer`), 'liveTestFlag not found'],
    ['cik and ccc', drop(`${FI}.filer.credentials.cik`, `${FI}.filer.credentials.ccc`), 'cik not found'],
    ['ccc and periodOfReport', drop(`${FI}.filer.credentials.ccc`, `${FI}.periodOfReport`), 'ccc not found'],
    ['periodOfReport and coverPage', drop(`${FI}.periodOfReport`, CP), 'periodOfReport not found'],
    ['periodOfReport and formData', drop(`${FI}.periodOfReport`, 'formData'), 'periodOfReport not found'],
    ['periodOfReport, written before filer, and filer', edits(drop(`${FI}.filer`), (d) => {
      d.headerData.filerInfo = { periodOfReport: '12-31-2024', ...d.headerData.filerInfo };
    }), 'filer not found'],
    ['reportCalendarOrQuarter and filingManager', drop(`${CP}.reportCalendarOrQuarter`, `${CP}.filingManager`), 'reportCalendarOrQuarter not found'],
    ['filingManager and reportType', drop(`${CP}.filingManager`, `${CP}.reportType`), 'filingManager not found'],
    ['filing manager name and address', drop(`${CP}.filingManager.name`, `${CP}.filingManager.address`), 'name not found'],
    ['street1 and city', drop(`${ADDR}.street1`, `${ADDR}.city`), 'street1 not found'],
    ['stateOrCountry and zipCode', drop(`${ADDR}.stateOrCountry`, `${ADDR}.zipCode`), 'stateOrCountry not found'],
    ['zipCode and reportType', drop(`${ADDR}.zipCode`, `${CP}.reportType`), 'zipCode not found'],
    ['reportType and provideInfoForInstruction5', drop(`${CP}.reportType`, `${CP}.provideInfoForInstruction5`), 'reportType not found'],
    ['cover page fault and no signatureBlock', drop(`${CP}.provideInfoForInstruction5`, SB), 'provideInfoForInstruction5 not found'],
    ['cover page fault and signature fault', drop(`${CP}.reportType`, `${SB}.name`), 'reportType not found'],
    ['no coverPage and no signatureBlock', drop(CP, SB), 'coverPage not found'],
    ['title and phone', drop(`${SB}.title`, `${SB}.phone`), 'title not found'],
    ['city and signatureDate', drop(`${SB}.city`, `${SB}.signatureDate`), 'city not found'],
    ['signature fault and summary fault', drop(`${SB}.signatureDate`, `${SP}.tableEntryTotal`), 'signatureDate not found'],
    ['no signatureBlock and an empty summaryPage', edits(drop(SB), set(SP, null)), 'signatureBlock not found'],
    ['valid signature block, no tableEntryTotal', drop(`${SP}.tableEntryTotal`), 'tableEntryTotal not found'],
    ['empty summaryPage', set(SP, null), 'otherIncludedManagersCount not found'],
    ['tableEntryTotal and tableValueTotal', drop(`${SP}.tableEntryTotal`, `${SP}.tableValueTotal`), 'tableEntryTotal not found'],
    ['only the first summaryPage is read', set(SP, [{ otherIncludedManagersCount: '0' }, { otherIncludedManagersCount: '0', tableEntryTotal: '1', tableValueTotal: '1' }]), 'tableEntryTotal not found'],
  ];
  for (const [label, edit, message] of cases) failsWith(assert, edit, message, label);
});

test('missing optional elements never fail', () => {
  const optional = [
    'schemaVersion', `${FI}.flags`, `${FI}.filer.fileNumber`, `${FI}.contact`, `${FI}.notifications`, `${FI}.denovoRequest`,
    `${CP}.isAmendment`, `${CP}.amendmentNo`, `${CP}.amendmentInfo`, `${ADDR}.street2`, `${CP}.form13FFileNumber`,
    `${CP}.crdNumber`, `${CP}.secFileNumber`, `${CP}.otherManagersInfo`, `${CP}.additionalInformation`,
    SP, `${SP}.isConfidentialOmitted`, `${SP}.otherManagers2Info`, 'formData.documents',
  ];
  for (const path of optional) assert.doesNotThrow(() => parse(drop(path)), path);
  assert.doesNotThrow(() => parse(drop(...[...optional].reverse())), 'all at once');
});
