'use strict';
// index.d.ts against the module: usage files compile under tsc --strict, and
// what the functions return on the examples (and on fixtures that fill in
// the rarer optional properties) type-checks as the declared result types,
// excess properties included, while every declared property shows up.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const ts = require('typescript');
const edgar = require('..');
const { parseXbrlInstance } = require('../xbrl');

const ROOT = path.resolve(__dirname, '..');
const TSC = path.join(path.dirname(require.resolve('typescript/package.json')), 'bin', 'tsc');
const COMPILER_FLAGS = ['--noEmit', '--strict', '--exactOptionalPropertyTypes', '--module', 'nodenext',
  '--moduleResolution', 'nodenext', '--target', 'es2022'];

// A 13F-HR/A and a Form 5 that hold the optional elements the examples do not.
const FULL_13F = `<edgarSubmission>
  <headerData>
    <submissionType>13F-HR/A</submissionType>
    <filerInfo>
      <liveTestFlag>LIVE</liveTestFlag>
      <filer><credentials><cik>0001111111</cik><ccc>XXXXXXXX</ccc></credentials><fileNumber>028-11111</fileNumber></filer>
      <periodOfReport>12-31-2024</periodOfReport>
      <denovoRequest>N</denovoRequest>
    </filerInfo>
  </headerData>
  <formData>
    <coverPage>
      <reportCalendarOrQuarter>12-31-2024</reportCalendarOrQuarter>
      <isAmendment>true</isAmendment>
      <amendmentNo>2</amendmentNo>
      <amendmentInfo>
        <amendmentType>NEW HOLDINGS</amendmentType>
        <confDeniedExpired>true</confDeniedExpired>
        <dataDeniedExpired>02-14-2025</dataDeniedExpired>
        <dataReported>11-14-2024</dataReported>
        <reasonForNonConfidentiality>Confidential treatment expired</reasonForNonConfidentiality>
      </amendmentInfo>
      <filingManager><name>Example Partners</name><address><street1>1 Main St</street1><city>Austin</city><stateOrCountry>TX</stateOrCountry><zipCode>78701</zipCode></address></filingManager>
      <reportType>13F COMBINATION REPORT</reportType>
      <otherManagersInfo><otherManager><cik>0002222222</cik><name>Other Adviser LLC</name><form13FFileNumber>028-22222</form13FFileNumber><crdNumber>123456</crdNumber><secFileNumber>801-22222</secFileNumber></otherManager></otherManagersInfo>
      <provideInfoForInstruction5>Y</provideInfoForInstruction5>
      <additionalInformation>Amended to add holdings for which confidential treatment expired.</additionalInformation>
    </coverPage>
    <signatureBlock><name>A B</name><title>CCO</title><phone>512-555-0100</phone><signature>/s/ A B</signature><city>Austin</city><stateOrCountry>TX</stateOrCountry><signatureDate>02-20-2025</signatureDate></signatureBlock>
    <documents><document><conformedName>infotable.xml</conformedName><conformedDocumentType>INFORMATION TABLE</conformedDocumentType><description>holdings</description><contents>&lt;informationTable/&gt;</contents></document></documents>
  </formData>
</edgarSubmission>`;

const FULL_OWNERSHIP = `<ownershipDocument>
  <documentType>5</documentType>
  <periodOfReport>2024-12-31</periodOfReport>
  <dateOfOriginalSubmission>2025-02-10</dateOfOriginalSubmission>
  <noSecuritiesOwned>0</noSecuritiesOwned>
  <form3HoldingsReported>1</form3HoldingsReported>
  <form4TransactionsReported>1</form4TransactionsReported>
  <issuer><issuerCik>0003333333</issuerCik><issuerTradingSymbol>EXM</issuerTradingSymbol></issuer>
  <reportingOwner>
    <reportingOwnerId><rptOwnerCik>0004444444</rptOwnerCik><rptOwnerCcc>XXXXXXXX</rptOwnerCcc></reportingOwnerId>
    <reportingOwnerAddress><rptOwnerStateDescription>ONTARIO, CANADA</rptOwnerStateDescription></reportingOwnerAddress>
    <reportingOwnerRelationship><isOther>1</isOther><otherText>Member of 13(d) group</otherText></reportingOwnerRelationship>
  </reportingOwner>
  <derivativeTable>
    <derivativeTransaction>
      <deemedExecutionDate><value>2024-06-03</value></deemedExecutionDate>
      <transactionTimeliness><value>E</value></transactionTimeliness>
    </derivativeTransaction>
    <derivativeHolding>
      <underlyingSecurity><underlyingSecurityValue><value>250000</value></underlyingSecurityValue></underlyingSecurity>
      <postTransactionAmounts><valueOwnedFollowingTransaction><value>250000</value></valueOwnedFollowingTransaction></postTransactionAmounts>
    </derivativeHolding>
  </derivativeTable>
</ownershipDocument>`;

// An XBRL instance with every optional part of parseXbrlInstance's result.
const FULL_XBRL = `<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:link="http://www.xbrl.org/2003/linkbase"
    xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:xbrldi="http://xbrl.org/2006/xbrldi" xmlns:dei="http://xbrl.sec.gov/dei/2023"
    xmlns:g="http://fasb.org/us-gaap/2023" xmlns:x="urn:x">
  <link:schemaRef xlink:type="simple" xlink:href="x.xsd"/>
  <xbrli:context id="d"><xbrli:entity><xbrli:identifier scheme="http://www.sec.gov/CIK">0000000001</xbrli:identifier>
    <xbrli:segment><xbrldi:explicitMember dimension="g:A">g:M</xbrldi:explicitMember></xbrli:segment></xbrli:entity>
    <xbrli:period><xbrli:startDate>2023-01-01</xbrli:startDate><xbrli:endDate>2023-12-31</xbrli:endDate></xbrli:period>
    <xbrli:scenario><xbrldi:typedMember dimension="g:T"><g:T.domain>1</g:T.domain></xbrldi:typedMember></xbrli:scenario></xbrli:context>
  <xbrli:context id="i"><xbrli:entity><xbrli:identifier scheme="s">1</xbrli:identifier></xbrli:entity><xbrli:period><xbrli:instant>2023-12-31</xbrli:instant></xbrli:period></xbrli:context>
  <xbrli:context id="f"><xbrli:entity><xbrli:identifier scheme="s">1</xbrli:identifier></xbrli:entity><xbrli:period><xbrli:forever/></xbrli:period></xbrli:context>
  <xbrli:unit id="u"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit>
  <xbrli:unit id="eps"><xbrli:divide><xbrli:unitNumerator><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unitNumerator><xbrli:unitDenominator><xbrli:measure>xbrli:shares</xbrli:measure></xbrli:unitDenominator></xbrli:divide></xbrli:unit>
  <dei:EntityRegistrantName contextRef="i">X Corp</dei:EntityRegistrantName>
  <dei:EntityCentralIndexKey contextRef="i">0000000001</dei:EntityCentralIndexKey>
  <dei:DocumentType contextRef="i">10-K</dei:DocumentType>
  <dei:DocumentPeriodEndDate contextRef="i">2023-12-31</dei:DocumentPeriodEndDate>
  <dei:DocumentFiscalYearFocus contextRef="i">2023</dei:DocumentFiscalYearFocus>
  <dei:DocumentFiscalPeriodFocus contextRef="i">FY</dei:DocumentFiscalPeriodFocus>
  <g:Revenues contextRef="d" unitRef="u" decimals="-6" id="r">5</g:Revenues>
  <g:Ratio contextRef="f" unitRef="eps" precision="4">0.5</g:Ratio>
  <x:Officer id="t"><x:Pay><x:Salary contextRef="i" unitRef="u" decimals="0">3</x:Salary></x:Pay></x:Officer>
  <link:footnoteLink xlink:type="extended"><link:loc xlink:type="locator" xlink:href="#r" xlink:label="l"/>
    <link:footnote xlink:type="resource" xlink:label="n" xlink:role="http://www.xbrl.org/2003/role/footnote" xml:lang="en" id="n1">Restated.</link:footnote>
    <link:footnoteArc xlink:type="arc" xlink:from="l" xlink:to="n"/></link:footnoteLink>
</xbrli:xbrl>`;

function results() {
  const ex = (name) => fs.readFileSync(path.join(ROOT, 'examples', name), 'utf8');
  return [
    ['examples/form13f.xml', 'parseForm13F', edgar.parseForm13F(ex('form13f.xml'))],
    ['examples/infotable.xml', 'parseForm13FTable', edgar.parseForm13FTable(ex('infotable.xml'))],
    ['examples/form4.xml', 'parseOwnershipForm', edgar.parseOwnershipForm(ex('form4.xml'))],
    ['examples/xbrl.xml', 'parseXbrl', edgar.parseXbrl(ex('xbrl.xml'))],
    ['a full 13F-HR/A', 'parseForm13F', edgar.parseForm13F(FULL_13F)],
    ['a full Form 5', 'parseOwnershipForm', edgar.parseOwnershipForm(FULL_OWNERSHIP)],
    ['examples/xbrl.xml', 'parseXbrlInstance', parseXbrlInstance(ex('xbrl.xml'))],
    ['a full XBRL instance', 'parseXbrlInstance', parseXbrlInstance(FULL_XBRL)],
  ];
}

// The codes of errors thrown for a wrong argument, broken XML and a missing
// required element.
function thrownCodes() {
  const calls = [() => edgar.parseXbrl(42), () => edgar.parseForm13FTable('<a'), () => edgar.parseOwnershipForm('<a/>')];
  return calls.map((call) => {
    try {
      call();
    } catch (err) {
      assert.ok(err instanceof Error);
      return err.code;
    }
    throw new Error('the call did not throw');
  });
}

// One object literal per result, typed as the function's declared return
// type: tsc then checks missing, mistyped and unknown properties alike.
function writeCheck(dir) {
  const file = path.join(dir, 'results.ts');
  const lines = [
    `import type { EdgarXmlError, parseForm13F, parseForm13FTable, parseOwnershipForm, parseXbrl } from ${JSON.stringify(path.join(ROOT, 'index.js'))};`,
    `import type { parseXbrlInstance } from ${JSON.stringify(path.join(ROOT, 'xbrl.js'))};`,
  ];
  results().forEach(([label, fn, result], i) => {
    lines.push(`// ${label}`, `export const r${i}: ReturnType<typeof ${fn}> = ${JSON.stringify(result)};`);
  });
  thrownCodes().forEach((code, i) => lines.push(`export const e${i}: EdgarXmlError['code'] = ${JSON.stringify(code)};`));
  fs.writeFileSync(file, lines.join('\n') + '\n');
  return file;
}

function tsc(files) {
  const r = spawnSync(process.execPath, [TSC, ...COMPILER_FLAGS, ...files], { cwd: ROOT, encoding: 'utf8' });
  return { code: r.status, output: r.stdout + r.stderr };
}

test('the usage files and the example results compile with tsc --strict', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-types-'));
  try {
    const r = tsc(['test/types/usage.ts', 'test/types/usage.mts', 'test/types/xbrl_usage.ts', 'test/types/xbrl_usage.mts', writeCheck(dir)]);
    assert.equal(r.code, 0, r.output);
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
});

test('the check fails when a result does not match its declared type', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-types-'));
  try {
    const file = path.join(dir, 'drift.ts');
    const table = edgar.parseForm13FTable(fs.readFileSync(path.join(ROOT, 'examples', 'infotable.xml'), 'utf8'));
    const renamed = { entries: table.entries.map(({ cusip, ...rest }) => ({ ...rest, CUSIP: cusip })) };
    const retyped = { entries: table.entries.map((e) => ({ ...e, value: String(e.value) })) };
    fs.writeFileSync(file, [
      `import type { parseForm13FTable } from ${JSON.stringify(path.join(ROOT, 'index.js'))};`,
      `export const a: ReturnType<typeof parseForm13FTable> = ${JSON.stringify(renamed)};`,
      `export const b: ReturnType<typeof parseForm13FTable> = ${JSON.stringify(retyped)};`,
    ].join('\n'));
    const r = tsc([file]);
    assert.notEqual(r.code, 0);
    assert.match(r.output, /drift\.ts\(2,.*CUSIP.* does not exist in type 'InfoTableEntry'/);
    assert.match(r.output, /drift\.ts\(3,.*Type 'string' is not assignable to type 'number'/);
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
});

// Every property that index.d.ts declares on a result type appears in some
// result, so the literal check above covers the whole declaration.
test('every declared result property is returned by some example or fixture', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-types-'));
  try {
    const file = writeCheck(dir);
    const program = ts.createProgram([file], {
      strict: true, exactOptionalPropertyTypes: true, noEmit: true,
      module: ts.ModuleKind.NodeNext, moduleResolution: ts.ModuleResolutionKind.NodeNext, target: ts.ScriptTarget.ES2022,
    });
    const checker = program.getTypeChecker();

    const declared = new Set();
    for (const name of ['index.d.ts', 'xbrl.d.ts']) {
      const dts = program.getSourceFile(path.join(ROOT, name));
      assert.ok(dts, `${name} is part of the program`);
      ts.forEachChild(dts, (node) => {
        if (!ts.isInterfaceDeclaration(node) || node.name.text === 'EdgarXmlError') return;
        for (const m of node.members) if (ts.isPropertySignature(m)) declared.add(`${node.name.text}.${m.name.text}`);
      });
    }

    const seen = new Set();
    const visit = (node) => {
      if (ts.isObjectLiteralExpression(node)) {
        const type = checker.getContextualType(node);
        const parts = type && type.isUnion() ? type.types : [type];
        for (const t of parts) {
          const name = t && t.getSymbol() && t.getSymbol().getName();
          if (!name || name === '__type') continue;
          for (const p of node.properties) seen.add(`${name}.${p.name.text}`);
        }
      }
      ts.forEachChild(node, visit);
    };
    visit(program.getSourceFile(file));

    const missing = [...declared].filter((p) => !seen.has(p));
    assert.deepEqual(missing, []);
    assert.ok(seen.size > 100);
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
});
