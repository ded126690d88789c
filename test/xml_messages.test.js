'use strict';
// The XML reader's messages, through the module: parseXbrl passes them on
// unchanged, parseForm13FTable with its prefix.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseForm13F, parseForm13FTable, parseOwnershipForm, parseXbrl } = require('..');

const XML_NS = 'http://www.w3.org/XML/1998/namespace';
const XMLNS_NS = 'http://www.w3.org/2000/xmlns/';

function readerMessage(fn, xml) {
  try {
    fn(xml);
  } catch (e) {
    assert.equal(e.code, 'GenericFailure');
    return e.message;
  }
  assert.fail(`accepted: ${xml}`);
}

const CASES = [
  // namespaces
  [`<a xmlns:xml="urn:x"/>`, "'xml' namespace prefix mapped to wrong URI at 1:4"],
  [`<a xmlns:p="${XML_NS}"/>`, "the 'xml' namespace URI is used for not 'xml' prefix at 1:4"],
  [`<a xmlns="${XML_NS}"/>`, "the 'xml' namespace URI is used for not 'xml' prefix at 1:4"],
  [`<a xmlns:p="${XMLNS_NS}"/>`, "the 'xmlns' URI is used at 1:4, but it must not be declared"],
  [`<a xmlns="${XMLNS_NS}"/>`, "the 'xmlns' URI is used at 1:4, but it must not be declared"],
  ['<xmlns:a/>', "the 'xmlns' prefix is used at 1:2, but it must not be"],
  ['<a xmlns:xmlns="urn:x"/>', "the 'xmlns' prefix is used at 1:4, but it must not be"],
  ['<a xmlns:p="u" xmlns:p="v"/>', "namespace 'p' at 1:16 is already defined"],
  ['<a xmlns="u" xmlns="v"/>', "namespace '' at 1:14 is already defined"],
  ['<p:a/>', "an unknown namespace prefix 'p' at 1:2"],
  ['<a p:x="1"/>', "an unknown namespace prefix 'p' at 1:4"],
  ['<a xmlns:p="u"><p:b/></a><!-- --><p:c/>', 'unknown token at 1:34'],
  ['<a xmlns:p="u"/>\n<b><p:c/></b>', 'unknown token at 2:1'],
  ['<a><b xmlns:p="u"/><p:c/></a>', "an unknown namespace prefix 'p' at 1:21"],
  ['<a xmlns:p=""/>', "expected a namespace URI not '\"' at 1:13"],
  // tags
  ['<a><b></a>', "expected 'b' tag, not 'a' at 1:9"],
  ['<p:a xmlns:p="u" xmlns:q="u"></q:a>', "expected 'p:a' tag, not 'q:a' at 1:32"],
  ['<a/></a>', 'unexpected close tag at 1:5'],
  ['<1a/>', 'invalid name token at 1:2'],
  ['<a:b:c xmlns:a="u"/>', 'invalid name token at 1:2'],
  ['<:a/>', 'invalid name token at 1:2'],
  ['<a: xmlns:a="u"/>', 'invalid name token at 1:2'],
  ['<a x="1"y="2"/>', "expected whitespace, '>' or '/>' not 'y' at 1:9"],
  ['<a x 1/>', "expected '=' not '1' at 1:6"],
  ['<a x=1/>', "expected a quote not '1' at 1:6"],
  ['<a/ >', "expected '>' not ' ' at 1:4"],
  ['<a></a b>', "expected '>' not 'b' at 1:8"],
  // attributes
  ['<a x="1" x="2"/>', "attribute 'x' at 1:10 is already defined"],
  ['<a xmlns:p="u" xmlns:q="u" p:x="1" q:x="2"/>', "attribute 'q:x' at 1:36 is already defined"],
  ['<a b="<"/>', "unescaped '<' found at 1:7"],
  // references
  ['<a>&foo;</a>', "unknown entity reference 'foo' at 1:4"],
  ['<a x="&foo;"/>', "unknown entity reference 'foo' at 1:7"],
  ['<a>&#;</a>', 'malformed entity reference at 1:4'],
  ['<a>&#x;</a>', 'malformed entity reference at 1:4'],
  ['<a>&#12a;</a>', 'malformed entity reference at 1:4'],
  ['<a>&#x110000;</a>', 'malformed entity reference at 1:4'],
  ['<a>& b</a>', 'malformed entity reference at 1:4'],
  ['<a>&amp</a>', 'malformed entity reference at 1:4'],
  ['<a>&#0;</a>', "a non-XML character 'U+0000' found at 1:4"],
  ['<a>&#xD800;</a>', "a non-XML character 'U+D800' found at 1:4"],
  ['<a>&#xFFFE;</a>', "a non-XML character 'U+FFFE' found at 1:4"],
  // characters
  ['<a>\u0001</a>', "a non-XML character 'U+0001' found at 1:4"],
  ['<a x="\u001f"/>', "a non-XML character 'U+001F' found at 1:7"],
  ['<a>\uffff</a>', "a non-XML character 'U+FFFF' found at 1:4"],
  ['<a><!--\u0008--></a>', "a non-XML character 'U+0008' found at 1:8"],
  ['<a>]]></a>', "']]>' at 1:4 is not allowed inside a character data"],
  ['<a>x]]]></a>', "']]>' at 1:6 is not allowed inside a character data"],
  // comments, processing instructions, declarations
  ['<a><!-- a -- b --></a>', "comment at 1:11 contains '--'"],
  ['<a><!-- a ---></a>', "comment at 1:11 contains '--'"],
  ['<a><!x></a>', 'unknown token at 1:4'],
  ['<!x><a/>', 'unknown token at 1:1'],
  [' <?xml version="1.0"?><a/>', 'unexpected XML declaration at 1:2'],
  ['<a><?xml version="1.0"?></a>', 'unexpected XML declaration at 1:4'],
  ['<a><?XmL x?></a>', 'invalid name token at 1:6'],
  ['<a><?p:q x?></a>', 'invalid name token at 1:6'],
  ['<a><?pi?x?></a>', "expected whitespace or '?>' not '?' at 1:8"],
  ['<?xml encoding="UTF-8"?><a/>', "expected 'version' at 1:7"],
  ['<?xml version="2.0"?><a/>', "expected a version number 1.x not '2' at 1:16"],
  ['<?xml version="1.0" encoding="-x"?><a/>', "expected an encoding name not '-' at 1:31"],
  ['<?xml version="1.0" standalone="maybe"?><a/>', "expected 'yes' or 'no' not 'm' at 1:33"],
  ['<?xml version="1.0" standalone="yes" encoding="UTF-8"?><a/>', "expected '?>' at 1:38"],
  ['<?xml version="1.0"><a/>', "expected '?>' at 1:20"],
  // document level
  ['', 'the document does not have a root node'],
  [' \n\t', 'the document does not have a root node'],
  ['<!-- only a comment --><?pi x?>', 'the document does not have a root node'],
  ['<a>', 'the root node was opened but never closed'],
  ['<a><b/>text', 'the root node was opened but never closed'],
  ['<a/><b/>', 'unknown token at 1:5'],
  ['text<a/>', "expected '<' not 't' at 1:1"],
  ['<a/>text', "expected '<' not 't' at 1:5"],
  ['<a/>&amp;', "expected '<' not '&' at 1:5"],
  ['<a', 'unexpected end of stream'],
  ['<a x="1', 'unexpected end of stream'],
  ['<a><!-- x', 'unexpected end of stream'],
  ['<a><![CDATA[x', 'unexpected end of stream'],
  ['<a><![CDA', 'unexpected end of stream'],
  ['<a><?pi', 'unexpected end of stream'],
  ['<a></a', 'unexpected end of stream'],
  ['<!DOCTYPE a><a/>', 'XML with DTD detected'],
  ['<?xml version="1.0"?>\n<!DOCTYPE a [<!ENTITY e "x">]>\n<a>&e;</a>', 'XML with DTD detected'],
  ['<a/><!DOCTYPE a>', 'XML with DTD detected'],
];

test('every reader message, with its position', () => {
  const wrong = CASES.map(([xml, message]) => [xml, readerMessage(parseXbrl, xml), message]).filter(([, got, want]) => got !== want);
  assert.deepEqual(wrong, []);
});

test('parseForm13FTable prefixes the reader message; the other functions do not', () => {
  const xml = '<informationTable><infoTable>';
  const message = 'the root node was opened but never closed';
  assert.equal(readerMessage(parseForm13FTable, xml), `Failed to parse Form 13F table: ${message}`);
  for (const fn of [parseForm13F, parseOwnershipForm, parseXbrl]) assert.equal(readerMessage(fn, xml), message);
});

test('columns count characters, not bytes, after accented, CJK and emoji characters', () => {
  const cases = [
    ['<a>é&bad;</a>', 'at 1:5'],
    ['<a>中文&bad;</a>', 'at 1:6'],
    ['<a>😀&bad;</a>', 'at 1:5'],
    ['<a>é中😀&bad;</a>', 'at 1:7'],
    ['<a>\n  é中😀 <1/></a>', 'invalid name token at 2:8'],
    ['<ü x="😀" x="2"/>', "attribute 'x' at 1:10 is already defined"],
    ['<a>\r\n\r\n&bad;</a>', 'at 3:1'],
    ['<a>\rx\r&bad;</a>', 'at 1:7'],
    ['\ufeff<a>&bad;</a>', 'at 1:4'],
  ];
  const wrong = cases.map(([xml, end]) => [xml, readerMessage(parseXbrl, xml), end]).filter(([, got, end]) => !got.endsWith(end));
  assert.deepEqual(wrong, []);
});

test('every kind of reference at the end of the text stops with the end-of-stream message', () => {
  for (const tail of ['&', '&#', '&#x', '&#1', '&#x1', '&#12', '&l', '&lt', '&amp', '&quot', '&foo']) {
    assert.equal(readerMessage(parseXbrl, `<a>${tail}`), 'unexpected end of stream', tail);
    assert.equal(readerMessage(parseXbrl, `<a x="${tail}`), 'unexpected end of stream', tail);
  }
});

test('a document is accepted after one that was rejected', () => {
  readerMessage(parseForm13FTable, '<a>');
  assert.deepEqual(parseForm13FTable('<informationTable/>'), { entries: [] });
});
