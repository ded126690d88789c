'use strict';
// Form 13F primary documents for the tests, built from plain objects: a key
// is an element, a string its text, an array repeats the element, null
// writes it empty and raw(...) gives its content as XML. Every test starts
// from a fresh copy of one complete document and edits it.
const { parseForm13F } = require('../..');

class Raw {
  constructor(xml) {
    this.xml = xml;
  }
}
const raw = (xml) => new Raw(xml);

const escapeText = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;');

function element(name, value, prefix) {
  if (value === undefined) return '';
  if (Array.isArray(value)) return value.map((v) => element(name, v, prefix)).join('');
  const tag = prefix ? `${prefix}:${name}` : name;
  if (value === null) return `<${tag}/>`;
  let body;
  if (value instanceof Raw) body = value.xml;
  else if (typeof value === 'object') body = Object.entries(value).map(([k, v]) => element(k, v, prefix)).join('');
  else body = escapeText(String(value));
  return `<${tag}>${body}</${tag}>`;
}

const otherManager = (n) => ({
  cik: `000000000${n}`,
  name: `Other Manager ${n}`,
  form13FFileNumber: `028-0000${n}`,
  crdNumber: `${n}00`,
  secFileNumber: `801-0000${n}`,
});

function baseDocument() {
  return {
    schemaVersion: 'X0202',
    headerData: {
      submissionType: '13F-HR',
      filerInfo: {
        liveTestFlag: 'LIVE',
        flags: { confirmingCopyFlag: 'false', returnCopyFlag: 'true', overrideInternetFlag: 'N' },
        filer: { credentials: { cik: '0001234567', ccc: 'XXXXXXXX' }, fileNumber: '028-12345' },
        contact: { contactName: 'Jane Roe', contactPhoneNumber: '555-0100', contactEmailAddress: 'jane@example.com' },
        notifications: { emailAddress: 'ops@example.com' },
        periodOfReport: '12-31-2024',
        denovoRequest: 'N',
      },
    },
    formData: {
      coverPage: {
        reportCalendarOrQuarter: '12-31-2024',
        isAmendment: 'true',
        amendmentNo: '2',
        amendmentInfo: {
          amendmentType: 'RESTATEMENT',
          confDeniedExpired: 'false',
          dataDeniedExpired: '01-15-2025',
          dataReported: '02-14-2025',
          reasonForNonConfidentiality: 'Expired',
        },
        filingManager: {
          name: 'Example Capital & Co LLC',
          address: { street1: '1 Main St', street2: 'Suite 200', city: 'Boston', stateOrCountry: 'MA', zipCode: '02110' },
        },
        reportType: '13F COMBINATION REPORT',
        form13FFileNumber: '028-12345',
        crdNumber: '000287736',
        secFileNumber: '801-12345',
        otherManagersInfo: { otherManager: otherManager(1) },
        provideInfoForInstruction5: 'N',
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
        otherIncludedManagersCount: '1',
        tableEntryTotal: '79',
        tableValueTotal: '90945582',
        isConfidentialOmitted: 'false',
        otherManagers2Info: { otherManager2: [{ sequenceNumber: '1', otherManager: otherManager(2) }] },
      },
      documents: {
        document: [
          {
            conformedName: 'infotable.xml',
            conformedDocumentType: 'INFORMATION TABLE',
            description: 'Holdings',
            contents: 'PGluZm9UYWJsZT4=',
          },
        ],
      },
    },
  };
}

const ROOT_ATTRIBUTES = 'xmlns="http://www.sec.gov/edgar/thirteenffiler" xmlns:com="http://www.sec.gov/edgar/common"';

// The XML of the base document after edit(doc). Options: root (element
// name), attributes (written on the root), prefix (put on every element).
function render(edit, { root = 'edgarSubmission', attributes = ROOT_ATTRIBUTES, prefix = '' } = {}) {
  const doc = baseDocument();
  if (edit) edit(doc);
  const tag = prefix ? `${prefix}:${root}` : root;
  const body = Object.entries(doc).map(([k, v]) => element(k, v, prefix)).join('\n');
  return `<?xml version="1.0" encoding="UTF-8"?>\n<${tag} ${attributes}>\n${body}\n</${tag}>\n`;
}

const parse = (edit, options) => parseForm13F(render(edit, options));

// The parent object and last key of a dotted path.
function locate(obj, path) {
  const keys = path.split('.');
  const last = keys.pop();
  const parent = keys.reduce((o, k) => o[k], obj);
  return [parent, last];
}

const get = (obj, path) => path.split('.').reduce((o, k) => (o === undefined ? undefined : o[k]), obj);

// Edits: set(path, value) and drop(...paths); several combine with edits().
const set = (path, value) => (doc) => {
  const [parent, key] = locate(doc, path);
  parent[key] = value;
};
const drop = (...paths) => (doc) => {
  for (const p of paths) {
    const [parent, key] = locate(doc, p);
    delete parent[key];
  }
};
const edits = (...fs) => (doc) => fs.forEach((f) => f(doc));

// Asserts that parsing throws the reader failure with that message.
function failsWith(assert, xmlOrEdit, message, label = message) {
  const xml = typeof xmlOrEdit === 'string' ? xmlOrEdit : render(xmlOrEdit);
  let error;
  try {
    parseForm13F(xml);
  } catch (e) {
    error = e;
  }
  assert.ok(error instanceof Error, `${label}: did not throw`);
  assert.equal(error.code, 'GenericFailure', `${label}: code ${error.code}`);
  assert.equal(error.message, message, `${label}: got "${error.message}"`);
}

module.exports = { raw, element, baseDocument, otherManager, render, parse, get, set, drop, edits, failsWith };
