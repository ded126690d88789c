'use strict';
// Full submissions for the command line's tests, in the two forms EDGAR
// disseminates: a filing's .txt and the daily feed's .nc. A document has
// `xml` (wrapped in <XML>) or `text` (HTML, plain text).

// A full submission as a filing's .txt: header lines, then the documents.
function submissionTxt({ accession, formType, filed, documents }) {
  const docs = documents.map((d, i) => [
    '<DOCUMENT>', `<TYPE>${d.type}`, `<SEQUENCE>${i + 1}`, `<FILENAME>${d.filename}`, '<DESCRIPTION>A DOCUMENT', '<TEXT>',
    d.xml !== undefined ? `<XML>\n${d.xml}\n</XML>` : d.text, '</TEXT>', '</DOCUMENT>',
  ].join('\n'));
  return [
    `<SEC-DOCUMENT>${accession}.txt : ${filed}`,
    `<SEC-HEADER>${accession}.hdr.sgml : ${filed}`,
    `<ACCEPTANCE-DATETIME>${filed}163005`,
    `ACCESSION NUMBER:\t\t${accession}`,
    `CONFORMED SUBMISSION TYPE:\t${formType}`,
    `PUBLIC DOCUMENT COUNT:\t\t${documents.length}`,
    `FILED AS OF DATE:\t\t${filed}`,
    '',
    'FILER:',
    '\tCOMPANY DATA:\t',
    '\t\tCOMPANY CONFORMED NAME:\t\t\tHARBORLIGHT CAPITAL MANAGEMENT, LLC',
    '</SEC-HEADER>',
    ...docs,
    '</SEC-DOCUMENT>',
    '',
  ].join('\n');
}

// The same in the daily feed's form: header tags, then the documents.
function submissionNc({ accession, formType, filed, documents }) {
  return [
    '<SUBMISSION>', `<ACCESSION-NUMBER>${accession}`, `<TYPE>${formType}`, `<PUBLIC-DOCUMENT-COUNT>${documents.length}`,
    `<FILING-DATE>${filed}`, '<ISSUER>', '<CIK>0001764925', '</ISSUER>',
    ...documents.map((d, i) => [
      '<DOCUMENT>', `<TYPE>${d.type}`, `<SEQUENCE>${i + 1}`, `<FILENAME>${d.filename}`, '<TEXT>', '<XML>', d.xml, '</XML>', '</TEXT>', '</DOCUMENT>',
    ].join('\n')),
    '</SUBMISSION>', '',
  ].join('\n');
}

module.exports = { submissionTxt, submissionNc };
