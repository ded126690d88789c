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
