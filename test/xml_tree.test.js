'use strict';
// The element tree the XML reader builds: through the module (the text an
// information table reader sees) and, for the parts no reader exposes
// (namespaces, attributes, comments, processing instructions), through the
// tree dump program of fuzz/.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseForm13FTable } = require('..');
const { buildDumpTool, dumpAll } = require('../fuzz/lib/dump_tool');

// nameOfIssuer of a one-holding table whose issuer element holds inner.
function issuerText(inner) {
  const xml =
    '<informationTable><infoTable>' +
    `<nameOfIssuer>${inner}</nameOfIssuer><titleOfClass>COM</titleOfClass><cusip>000123456</cusip>` +
    '<value>1</value><shrsOrPrnAmt><sshPrnamt>1</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>' +
    '<investmentDiscretion>SOLE</investmentDiscretion>' +
    '<votingAuthority><Sole>1</Sole><Shared>0</Shared><None>0</None></votingAuthority>' +
    '</infoTable></informationTable>';
  const [entry] = parseForm13FTable(xml).entries;
  return entry ? entry.nameOfIssuer : undefined;
}

test('a run of character data, references and CDATA is one text node', () => {
  const cases = [
    ['AT&amp;T', 'AT&T'],
    ['&lt;&gt;&amp;&apos;&quot;', '<>&\'"'],
    ['&#65;&#x42;&#x1F600;&#233;', 'AB😀é'],
    ['<![CDATA[1]]>2', '12'],
    ['a<![CDATA[<b>&amp;]]>c&amp;d<![CDATA[]]>e', 'a<b>&amp;c&de'],
    ['<![CDATA[]]>', ''],
    ['  ', '  '],
    ['\r\nx\ry\r\n', '\nx\ny\n'],
    ['<![CDATA[a\r\nb]]>', 'a\nb'],
    ['&#13;&#10;', '\r\n'],
    ['before<!-- note -->after', 'before'],
    ['before<?pi x?>after', 'before'],
    ['<!-- note -->after', undefined],
    // Whitespace is text like any other when it comes first.
    ['  <!-- note -->after', '  '],
    ['\n  <?pi x?>\n  after', '\n  '],
    ['<?pi x?>  after', undefined],
    ['', undefined],
    ['é中😀', 'é中😀'],
  ];
  for (const [inner, want] of cases) assert.equal(issuerText(inner), want, inner);
});

const dump = (xml) => dumpAll([xml])[0];

test('the tree: namespaces, attributes, comments and processing instructions in place', () => {
  buildDumpTool();
  const cases = [
    [
      '<?xml version="1.0"?>\n<!-- c1 -->\n<?pi  data ?>\n<r xmlns="urn:d" xmlns:p="urn:p" p:x="1" y="2"><p:a/><b xmlns="">t</b></r>\n<!-- c2 -->\n',
      [
        'C 0 " c1 "', 'P 0 "pi" "data "', 'E 0 "r" "urn:d"', 'N 0 "" "urn:d"', 'N 0 "p" "urn:p"', 'A 0 "p:x" "urn:p" "1"',
        'A 0 "y" "" "2"', 'E 1 "p:a" "urn:p"', 'E 1 "b" ""', 'N 1 "" ""', 'T 2 "t"', 'C 0 " c2 "',
      ],
    ],
    // Attribute values: literal TAB, LF, CR and CRLF become one space each;
    // character references keep their character.
    ['<a v="1\t2\n3\r4\r\n5&#9;&#10;&#13;"/>', ['E 0 "a" ""', 'A 0 "v" "" "1 2 3 4 5\\t\\n\\r"']],
    ['<a v=\'"\' w="\'" x="&lt;&amp;"/>', ['E 0 "a" ""', 'A 0 "v" "" "\\""', 'A 0 "w" "" "\'"', 'A 0 "x" "" "<&"']],
    // The xml prefix is bound without a declaration; a prefixed attribute
    // and an unprefixed one may share a local name.
    ['<a xml:lang="en" xmlns:p="u" p:id="1" id="2"/>', ['E 0 "a" ""', 'N 0 "p" "u"', 'A 0 "xml:lang" "http://www.w3.org/XML/1998/namespace" "en"', 'A 0 "p:id" "u" "1"', 'A 0 "id" "" "2"']],
    // A redeclared prefix holds inside its element only.
    ['<p:a xmlns:p="u1"><p:b xmlns:p="u2"/><p:c/></p:a>', ['E 0 "p:a" "u1"', 'N 0 "p" "u1"', 'E 1 "p:b" "u2"', 'N 1 "p" "u2"', 'E 1 "p:c" "u1"']],
    // A declaration may follow the attribute that uses it.
    ['<a p:x="1" xmlns:p="u"/>', ['E 0 "a" ""', 'N 0 "p" "u"', 'A 0 "p:x" "u" "1"']],
    // Whitespace between elements stays; none outside the root element.
    [' <a>\n  <b/>\n</a> ', ['E 0 "a" ""', 'T 1 "\\n  "', 'E 1 "b" ""', 'T 1 "\\n"']],
    // Text on both sides of a comment is two nodes.
    ['<a>x<!--c-->y</a>', ['E 0 "a" ""', 'T 1 "x"', 'C 1 "c"', 'T 1 "y"']],
    // Line ends in comments and processing instructions are normalised too.
    ['<a><!--1\r\n2\r3--><?t 1\r\n2?></a>', ['E 0 "a" ""', 'C 1 "1\\n2\\n3"', 'P 1 "t" "1\\n2"']],
    // A leading byte order mark is skipped.
    ['\ufeff<a/>', ['E 0 "a" ""']],
    // Names with non-ASCII letters.
    ['<été xmlns:中="urn:z" 中:名="値"/>', ['E 0 "été" ""', 'N 0 "中" "urn:z"', 'A 0 "中:名" "urn:z" "値"']],
  ];
  const outputs = dumpAll(cases.map(([xml]) => xml));
  cases.forEach(([xml, lines], i) => assert.equal(outputs[i], lines.map((l) => `${l}\n`).join(''), xml));
});

test('invalid UTF-8 bytes are refused as non-XML characters', () => {
  buildDumpTool();
  const cases = [
    [Buffer.from([0x3c, 0x61, 0x3e, 0xff, 0x3c, 0x2f, 0x61, 0x3e]), "ERROR a non-XML character '\\xFF' found at 1:4"],
    [Buffer.from('<a>\xed\xa0\x80</a>', 'latin1'), "ERROR a non-XML character '\\xED' found at 1:4"], // a surrogate
    [Buffer.from('<a>\xc0\x80</a>', 'latin1'), "ERROR a non-XML character '\\xC0' found at 1:4"], // overlong NUL
    [Buffer.from('<a>\xe4\xb8</a>', 'latin1'), "ERROR a non-XML character '\\xE4' found at 1:4"], // truncated
    [Buffer.from('<a x="\xf8"/>', 'latin1'), "ERROR a non-XML character '\\xF8' found at 1:7"],
    [Buffer.from('<\xe4\xb8/>', 'latin1'), 'ERROR invalid name token at 1:2'],
  ];
  const outputs = dumpAll(cases.map(([b]) => b));
  cases.forEach(([b, want], i) => assert.equal(outputs[i].trim(), want, b.toString('latin1')));
});

test('a rewritten text keeps its view valid after later text is rewritten', () => {
  buildDumpTool();
  const xml = `<a>${Array.from({ length: 200 }, (_, i) => `<b>${i}&amp;${'x'.repeat(i)}</b>`).join('')}</a>`;
  const lines = dump(xml).split('\n').filter((l) => l.startsWith('T'));
  lines.forEach((l, i) => assert.equal(l, `T 2 ${JSON.stringify(`${i}&${'x'.repeat(i)}`)}`));
});
