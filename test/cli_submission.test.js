'use strict';
// The splitting of full submissions into their documents, on the shapes
// that downloaded files take: cut short, CRLF or CR line ends, documents
// without tags, lower-case XML tags.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { isSubmission, splitSubmission } = require('../bin/lib/submission');

const split = (text) => {
  const { documents, ...header } = splitSubmission(Buffer.from(text, 'latin1'));
  return { header, documents: documents.map((d) => ({ ...d.document, xml: d.xml === null ? null : d.xml.toString('latin1') })) };
};

test('documents and their XML bodies', async (t) => {
  const cases = [
    ['CRLF line ends: the line end after <XML> goes, the one before </XML> stays',
      '<SEC-DOCUMENT>x\r\n<DOCUMENT>\r\n<TYPE>4\r\n<SEQUENCE>1\r\n<FILENAME>f.xml\r\n<TEXT>\r\n<XML>\r\n<a/>\r\n</XML>\r\n</TEXT>\r\n</DOCUMENT>\r\n',
      [{ type: '4', sequence: '1', filename: 'f.xml', xml: '<a/>\r\n' }]],
    ['bare CR line ends',
      '<SUBMISSION>\r<DOCUMENT>\r<TYPE>4\r<TEXT>\r<XML>\r<a/>\r</XML>\r</TEXT>\r</DOCUMENT>\r</SUBMISSION>\r',
      [{ type: '4', xml: '<a/>\r' }]],
    ['a submission cut short inside its last document',
      '<SEC-DOCUMENT>x\n<DOCUMENT>\n<TYPE>10-K\n<TEXT>\n<HTML></HTML>\n</TEXT>\n</DOCUMENT>\n<DOCUMENT>\n<TYPE>EX-101.INS\n<TEXT>\n<XML>\n<xbrl>',
      [{ type: '10-K', xml: null }, { type: 'EX-101.INS', xml: '<xbrl>' }]],
    ['lower-case XML tags and white space before them',
      '<SEC-DOCUMENT>x\n<DOCUMENT>\n<TEXT>\n  <xml>\n<a/></xml>\n</TEXT>\n</DOCUMENT>\n',
      [{ xml: '<a/>' }]],
    ['a document without <TEXT>, tags with trailing blanks',
      '<SEC-DOCUMENT>x\n<DOCUMENT>\n<TYPE>GRAPHIC  \n<FILENAME> g1.jpg\n</DOCUMENT>\n',
      [{ type: 'GRAPHIC', filename: 'g1.jpg', xml: null }]],
    ['no document at all', '<SEC-DOCUMENT>x\n<SEC-HEADER>\n</SEC-HEADER>\n</SEC-DOCUMENT>\n', []],
  ];
  for (const [name, text, documents] of cases) {
    await t.test(name, () => assert.deepEqual(split(text).documents, documents));
  }
});

test('header fields of both forms, each only where present', () => {
  assert.deepEqual(split('<SEC-DOCUMENT>a.txt : 20250114\n<SEC-HEADER>a.hdr.sgml : 20250114\nACCESSION NUMBER:\t\t0000950103-25-000123\n' +
    'CONFORMED SUBMISSION TYPE:\t4/A\nFILED AS OF DATE:\t\t20250114\n</SEC-HEADER>\n<DOCUMENT>\n<TYPE>4/A\n</DOCUMENT>\n').header,
  { accessionNumber: '0000950103-25-000123', formType: '4/A', filingDate: '2025-01-14' });
  assert.deepEqual(split('<SUBMISSION>\r<ACCESSION-NUMBER>0000950103-25-000124\r<TYPE>13F-HR\r<FILING-DATE>20250115\r<DOCUMENT>\r<TYPE>INFORMATION TABLE\r</DOCUMENT>\r').header,
    { accessionNumber: '0000950103-25-000124', formType: '13F-HR', filingDate: '2025-01-15' });
  // A type named only by a document is not the submission's.
  assert.deepEqual(split('<SEC-DOCUMENT>x\n<DOCUMENT>\n<TYPE>4\n</DOCUMENT>\n').header, {});
});

test('told from the first bytes, not from XML that merely mentions the tags', () => {
  const cases = [
    ['<SEC-DOCUMENT>0001.txt : 20250114\n', true],
    ['\r\n\t<SUBMISSION>\r', true],
    ['-----BEGIN PRIVACY-ENHANCED MESSAGE-----\nProc-Type: 2001,MIC-CLEAR\n', true],
    ['<sec-document>', true],
    ['<?xml version="1.0"?><SEC-DOCUMENT/>', false],
    ['<ownershipDocument><DOCUMENT>', false],
    ['', false],
  ];
  for (const [text, expected] of cases) assert.equal(isSubmission(Buffer.from(text)), expected, JSON.stringify(text));
});

// Tags of one case, then of the other, with a few of the other case among
// them: a search that scans to the end for the form that is absent takes
// seconds here, and minutes on a real submission of thousands of Form 4s.
test('thousands of documents, upper- and lower-case tags mixed, each found in order', () => {
  const n = 20000;
  let text = '<SEC-DOCUMENT>x\n';
  const expected = [];
  for (let i = 0; i < n; i++) {
    const lower = (i < n / 2) === (i % 997 === 0);
    const [doc, end, body, close] = lower ? ['<document>', '</document>', '<text>', '</xml>'] : ['<DOCUMENT>', '</DOCUMENT>', '<TEXT>', '</XML>'];
    if (i % 5 === 4) {
      text += `${doc}\n<SEQUENCE>${i}\n${end}\n`;
      expected.push({ sequence: String(i), xml: null });
    } else {
      text += `${doc}\n<SEQUENCE>${i}\n${body}\n<XML>\n<a n="${i}"/>\n${close}\n</TEXT>\n${end}\n`;
      expected.push({ sequence: String(i), xml: `<a n="${i}"/>\n` });
    }
  }
  assert.deepEqual(split(text).documents, expected);
});
