'use strict';
// Kind detection of the command line, from the root element and its children.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { detectKind } = require('../bin/lib/detect-kind');

const CORPUS = path.resolve(__dirname, '../../shared/corpus');

test('the root and its direct children decide the kind', () => {
  const cases = [
    // root children that tell
    ['<informationTable><infoTable/></informationTable>', '13f-table'],
    ['<n:anything xmlns:n="u"><n:infoTable></n:infoTable></n:anything>', '13f-table'],
    ['<edgarSubmission><schemaVersion>X</schemaVersion><headerData/></edgarSubmission>', '13f'],
    ['<submission><formData/></submission>', '13f'],
    ['<ownershipDocument><schemaVersion/><documentType>4</documentType></ownershipDocument>', 'ownership'],
    ['<doc><script/><issuer/></doc>', 'ownership'],
    ['<doc><reportingOwner/></doc>', 'ownership'],
    ['<instance><x:context id="c"/></instance>', 'xbrl'],
    ['<instance><unit id="u"/></instance>', 'xbrl'],
    ['<xbrli:xbrl xmlns:xbrli="u"><us-gaap:Revenues contextRef="c">1</us-gaap:Revenues></xbrli:xbrl>', 'xbrl'],
    // the first telling child wins; deeper elements do not count
    ['<r><wrap><infoTable/></wrap><headerData/></r>', '13f'],
    ['<r><wrap><infoTable/></wrap></r>', null],
    // root names alone, for documents without telling children
    ['<informationTable/>', '13f-table'],
    ['<ns1:informationTable xmlns:ns1="u">\n</ns1:informationTable>', '13f-table'],
    ['<edgarSubmission></edgarSubmission>', '13f'],
    ['<ownershipDocument/>', 'ownership'],
    // markup that must not mislead the scan
    ['<?xml version="1.0"?>\n<!-- <infoTable> --><r><headerData/></r>', '13f'],
    ['<r a="<infoTable>" b=\'/>\'><headerData/></r>', '13f'],
    ['<r><![CDATA[<infoTable/>]]><documentType/></r>', 'ownership'],
    ['<r><!-- <infoTable/> --><?pi <infoTable/>?><unit/></r>', 'xbrl'],
    ['<!DOCTYPE r [<!ENTITY e "]>"><!ELEMENT r ANY>]><r><formData/></r>', '13f'],
    ['\uFEFF<r><infoTable/></r>', '13f-table'],
    ['<r/><infoTable/>', null],
    ['<r></r><r><infoTable/></r>', null],
    // nothing to go by
    ['', null],
    ['plain text', null],
    ['<html><body/></html>', null],
    ['<r><infoTable', null],
    ['<!-- never closed', null],
    ['<', null],
  ];
  for (const [text, kind] of cases) assert.equal(detectKind(text), kind, JSON.stringify(text));
});

test('every real filing is detected as the kind of its folder', { skip: !fs.existsSync(CORPUS) && 'no corpus' }, () => {
  const folders = { form13f: '13f', 'form13f-table': '13f-table', ownership: 'ownership', xbrl: 'xbrl' };
  let seen = 0;
  for (const [folder, kind] of Object.entries(folders)) {
    for (const name of fs.readdirSync(path.join(CORPUS, folder))) {
      const text = fs.readFileSync(path.join(CORPUS, folder, name), 'utf8');
      assert.equal(detectKind(text), kind, `${folder}/${name}`);
      seen += 1;
    }
  }
  assert.ok(seen > 0);
});

// A scan that went back over the children it passed would take hours on
// 4 MB; a linear one takes milliseconds, under emulation too.
test('a long document without telling children is scanned in linear time', { timeout: 120000 }, () => {
  const body = '<item a="1">x</item>'.repeat(200000);
  assert.equal(detectKind(`<r>${body}</r>`), null);
  assert.equal(detectKind(`<r>${body}<unit/></r>`), 'xbrl');
});
