'use strict';
// Seed documents: generic XML that exercises the reader's rules, the
// project's examples and, when present, the filings of ../shared/corpus.
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const corpus = path.resolve(root, '../shared/corpus');

const GENERIC = [
  '<?xml version="1.0" encoding="UTF-8"?>\n<root>\n  <a x="1" y=\'2\'>text</a>\n  <b/>\n</root>\n',
  '<?xml version="1.0" standalone="yes"?><r xmlns="urn:d" xmlns:p="urn:p"><p:a p:x="1" x="2">A&amp;B &lt;c&gt; &#233;&#x4E2D;</p:a><b xmlns="">in no namespace</b></r>',
  '<r><![CDATA[<not markup> & ]]]>tail<!-- note --><?target some data?>more<e/>\r\nend\r</r>',
  '<!-- before --><?pi before?>\n<élément attribut="valeur" 中文="值"><子>文本</子><emoji>😀 ok</emoji></élément>\n<!-- after -->',
  '<doc xml:lang="en" xmlns:xml="http://www.w3.org/XML/1998/namespace"><x a="\ttab\nline\r\nCRLF&#10;&#9;"/></doc>',
  '<a:r xmlns:a="urn:a" xmlns:b="urn:b"><b:c a:x="1" b:x="2"/><a:d xmlns:a="urn:other"><a:e/></a:d></a:r>',
  '<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:us-gaap="http://fasb.org/us-gaap/2023"><xbrli:context id="c1"><xbrli:entity><xbrli:identifier scheme="http://www.sec.gov/CIK">0000320193</xbrli:identifier></xbrli:entity></xbrli:context><us-gaap:Revenues contextRef="c1" unitRef="usd" decimals="-6">383285000000</us-gaap:Revenues><us-gaap:Policy contextRef="c1">&lt;p&gt;Text block &amp;amp; more&lt;/p&gt;</us-gaap:Policy></xbrli:xbrl>',
  '<x:xbrl xmlns:x="http://www.xbrl.org/2003/instance" xmlns:l="http://www.xbrl.org/2003/linkbase" xmlns:xl="http://www.w3.org/1999/xlink" xmlns:d="http://xbrl.org/2006/xbrldi" xmlns:g="urn:g" xmlns:i="http://www.w3.org/2001/XMLSchema-instance"><l:schemaRef xl:href="s.xsd"/><x:context id="c"><x:entity><x:identifier scheme="s">01</x:identifier><x:segment><d:explicitMember dimension="g:A">g:M</d:explicitMember><d:typedMember dimension="g:T"><g:V>7</g:V></d:typedMember></x:segment></x:entity><x:period><x:forever/></x:period><x:scenario><d:explicitMember dimension="g:B">g:N</d:explicitMember></x:scenario></x:context><x:unit id="u"><x:divide><x:unitNumerator><x:measure>g:a</x:measure></x:unitNumerator><x:unitDenominator><x:measure>g:b</x:measure></x:unitDenominator></x:divide></x:unit><g:Tup><g:F contextRef="c" unitRef="u" id="f" precision="2">1</g:F><g:Tup><g:N contextRef="c" i:nil="true"/></g:Tup></g:Tup><l:footnoteLink><l:loc xl:href="#f" xl:label="a"/><l:footnote xl:label="n" xml:lang="en">t<b>u</b></l:footnote><l:footnoteArc xl:from="a" xl:to="n"/></l:footnoteLink></x:xbrl>',
  '<ownershipDocument><schemaVersion>X0407</schemaVersion><issuer><issuerCik>0000320193</issuerCik><issuerName>Apple Inc.</issuerName></issuer><remarks>AT&amp;T</remarks></ownershipDocument>',
  '<?xml version="1.0"?>\n<!DOCTYPE r [<!ENTITY e "x">]>\n<r>&e;</r>',
  '<informationTable xmlns="http://www.sec.gov/edgar/document/thirteenf/informationtable"><infoTable><nameOfIssuer>ACME &amp; CO</nameOfIssuer><value>1000</value></infoTable></informationTable>',
];

function files(dir, maxBytes) {
  if (!fs.existsSync(dir)) return [];
  return fs
    .readdirSync(dir)
    .sort()
    .map((f) => path.join(dir, f))
    .filter((f) => fs.statSync(f).isFile() && fs.statSync(f).size <= maxBytes);
}

function loadSeeds() {
  const seeds = GENERIC.map((text, i) => ({ name: `generic-${i}`, text }));
  const sources = [
    ...files(path.join(root, 'examples'), 1 << 20),
    ...files(path.join(corpus, 'form13f'), 1 << 20),
    ...files(path.join(corpus, 'form13f-table'), 1 << 20),
    ...files(path.join(corpus, 'ownership'), 1 << 20),
    ...files(path.join(corpus, 'xbrl'), 256 << 10),
  ];
  for (const f of sources) {
    if (f.endsWith('.xml')) seeds.push({ name: path.relative(root, f), text: fs.readFileSync(f, 'utf8') });
  }
  return seeds;
}

module.exports = { loadSeeds, GENERIC };
