'use strict';
// Documents of the four filing kinds for the load checks (worker threads,
// soak, hostile sizes): builders shaped like real filings with the number of
// repeated parts as a parameter, and the list of calls that the worker test
// and the soak run, valid and failing, for every exported function.
const fs = require('node:fs');
const path = require('node:path');

const XML_DECL = '<?xml version="1.0" encoding="UTF-8"?>\n';
const repeat = (n, make) => Array.from({ length: n }, (_, i) => make(i)).join('');

// A Form 13F information table with n holdings. compact drops the
// indentation and the optional fields, for the million-holding case.
function infoTable(n, { compact = false, issuer = (i) => `ISSUER ${i} INC` } = {}) {
  if (compact) {
    const row = (i) =>
      `<infoTable><nameOfIssuer>${issuer(i)}</nameOfIssuer><titleOfClass>COM</titleOfClass><cusip>${String(i).padStart(9, '0')}</cusip>` +
      `<value>${i}</value><shrsOrPrnAmt><sshPrnamt>${i * 10}</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt>` +
      `<investmentDiscretion>SOLE</investmentDiscretion><votingAuthority><Sole>${i % 1000}</Sole><Shared>0</Shared><None>0</None></votingAuthority></infoTable>`;
    return `<informationTable>${repeat(n, row)}</informationTable>`;
  }
  const row = (i) => `
  <infoTable>
    <nameOfIssuer>${issuer(i)}</nameOfIssuer>
    <titleOfClass>${i % 3 ? 'COM' : 'CL A'}</titleOfClass>
    <cusip>${String(37833100 + i).padStart(9, '0')}</cusip>
    ${i % 2 ? `<figi>BBG000B9${String(i).padStart(4, '0')}</figi>` : ''}
    <value>${1000 + i * 7919}</value>
    <shrsOrPrnAmt>
      <sshPrnamt>${100 + i * 13}</sshPrnamt>
      <sshPrnamtType>${i % 5 ? 'SH' : 'PRN'}</sshPrnamtType>
    </shrsOrPrnAmt>
    ${i % 7 === 3 ? '<putCall>Put</putCall>' : ''}
    <investmentDiscretion>${i % 4 ? 'SOLE' : 'DFND'}</investmentDiscretion>
    ${i % 4 ? '' : '<otherManager>1,2</otherManager>'}
    <votingAuthority>
      <Sole>${i * 3}</Sole>
      <Shared>${i % 11}</Shared>
      <None>0</None>
    </votingAuthority>
  </infoTable>`;
  return `${XML_DECL}<informationTable xmlns="http://www.sec.gov/edgar/document/thirteenf/informationtable">${repeat(n, row)}
</informationTable>
`;
}

// A Form 13F primary document whose summary page lists otherManagers other
// included managers. omit leaves out the element of that name (to make the
// reader fail); sep and formDataTail let callers vary the text.
function form13fPrimary({ otherManagers = 2, omit = '', signer = 'Jane Q. Public', compact = false } = {}) {
  const el = (name, body) => (name === omit ? '' : `<${name}>${body}</${name}>`);
  const manager = compact
    ? (i) => `<otherManager2><sequenceNumber>${i + 1}</sequenceNumber><otherManager><cik>${String(i).padStart(10, '0')}</cik><name>M${i}</name></otherManager></otherManager2>`
    : (i) => `
          <otherManager2>
            <sequenceNumber>${i + 1}</sequenceNumber>
            <otherManager>
              <cik>${String(1000000 + i).padStart(10, '0')}</cik>
              <form13FFileNumber>028-${String(10000 + i)}</form13FFileNumber>
              <crdNumber>${100000 + i}</crdNumber>
              <name>Other Manager ${i} LLC</name>
            </otherManager>
          </otherManager2>`;
  return `${XML_DECL}<edgarSubmission xmlns="http://www.sec.gov/edgar/thirteenffiler" xmlns:com="http://www.sec.gov/edgar/common">
  <schemaVersion>X0202</schemaVersion>
  ${el('headerData', `
    <submissionType>13F-HR</submissionType>
    <filerInfo>
      <liveTestFlag>LIVE</liveTestFlag>
      <flags>
        <confirmingCopyFlag>false</confirmingCopyFlag>
        <returnCopyFlag>true</returnCopyFlag>
        <overrideInternetFlag>false</overrideInternetFlag>
      </flags>
      <filer>
        <credentials>
          <cik>0001234567</cik>
          ${el('ccc', 'XXXXXXXX')}
        </credentials>
        <fileNumber>028-12345</fileNumber>
      </filer>
      <contact>
        <contactName>Jane Q. Public</contactName>
        <contactPhoneNumber>617-555-0100</contactPhoneNumber>
      </contact>
      <notifications><emailAddress>filings@example.com</emailAddress></notifications>
      ${el('periodOfReport', '12-31-2024')}
    </filerInfo>
  `)}
  <formData>
    <coverPage>
      <reportCalendarOrQuarter>12-31-2024</reportCalendarOrQuarter>
      <isAmendment>false</isAmendment>
      <filingManager>
        <name>Example Capital Management LLC</name>
        <address>
          <com:street1>1 Federal Street</com:street1>
          <com:street2>Suite 2100</com:street2>
          <com:city>Boston</com:city>
          <com:stateOrCountry>MA</com:stateOrCountry>
          <com:zipCode>02110</com:zipCode>
        </address>
      </filingManager>
      ${el('reportType', '13F HOLDINGS REPORT')}
      <form13FFileNumber>028-12345</form13FFileNumber>
      <crdNumber>000123456</crdNumber>
      <secFileNumber>801-12345</secFileNumber>
      <provideInfoForInstruction5>N</provideInfoForInstruction5>
    </coverPage>
    <signatureBlock>
      <name>${signer}</name>
      <title>Chief Compliance Officer</title>
      <phone>617-555-0100</phone>
      <signature>/s/ ${signer}</signature>
      <city>Boston</city>
      <stateOrCountry>MA</stateOrCountry>
      ${el('signatureDate', '02-14-2025')}
    </signatureBlock>
    <summaryPage>
      <otherIncludedManagersCount>${otherManagers}</otherIncludedManagersCount>
      <tableEntryTotal>57</tableEntryTotal>
      <tableValueTotal>5123456789</tableValueTotal>
      <isConfidentialOmitted>false</isConfidentialOmitted>
      <otherManagers2Info>${repeat(otherManagers, manager)}
      </otherManagers2Info>
    </summaryPage>
    <documents>
      <document>
        <conformedName>infotable.xml</conformedName>
        <conformedDocumentType>INFORMATION TABLE</conformedDocumentType>
        <description>13F information table</description>
      </document>
    </documents>
  </formData>
</edgarSubmission>
`;
}

// A Form 4 with transactions non-derivative and derivative transactions,
// footnotes footnotes, and footnoteIds references on the first share count.
function ownershipForm({ transactions = 3, footnotes = 3, footnoteIds = 2, omit = '', remarks = 'None.' } = {}) {
  const el = (name, body) => (name === omit ? '' : `<${name}>${body}</${name}>`);
  const ids = (n) => repeat(n, (i) => `<footnoteId id="F${(i % Math.max(footnotes, 1)) + 1}"/>`);
  const value = (name, v, extra = '') => `<${name}><value>${v}</value>${extra}</${name}>`;
  const nonDerivative = (i) => `
    <nonDerivativeTransaction>
      ${value('securityTitle', 'Common Stock')}
      ${value('transactionDate', `2024-03-${String((i % 28) + 1).padStart(2, '0')}`)}
      <transactionCoding>
        <transactionFormType>4</transactionFormType>
        <transactionCode>${i % 2 ? 'S' : 'M'}</transactionCode>
        <equitySwapInvolved>0</equitySwapInvolved>
      </transactionCoding>
      <transactionAmounts>
        ${value('transactionShares', 1000 + i, i === 0 ? ids(footnoteIds) : '')}
        ${value('transactionPricePerShare', (101.25 + i).toFixed(2), '<footnoteId id="F1"/>')}
        ${value('transactionAcquiredDisposedCode', i % 2 ? 'D' : 'A')}
      </transactionAmounts>
      <postTransactionAmounts>
        ${value('sharesOwnedFollowingTransaction', 50000 - i)}
      </postTransactionAmounts>
      <ownershipNature>
        ${value('directOrIndirectOwnership', 'D')}
      </ownershipNature>
    </nonDerivativeTransaction>`;
  const derivative = (i) => `
    <derivativeTransaction>
      ${value('securityTitle', 'Employee Stock Option (right to buy)')}
      ${value('conversionOrExercisePrice', '45.10')}
      ${value('transactionDate', '2024-03-01')}
      <transactionCoding>
        <transactionFormType>4</transactionFormType>
        <transactionCode>M</transactionCode>
        <equitySwapInvolved>0</equitySwapInvolved>
      </transactionCoding>
      <transactionAmounts>
        ${value('transactionShares', 1000 + i)}
        ${value('transactionPricePerShare', 0)}
        ${value('transactionAcquiredDisposedCode', 'D')}
      </transactionAmounts>
      ${value('exerciseDate', '', '<footnoteId id="F2"/>')}
      ${value('expirationDate', '2030-02-15')}
      <underlyingSecurity>
        ${value('underlyingSecurityTitle', 'Common Stock')}
        ${value('underlyingSecurityShares', 1000 + i)}
      </underlyingSecurity>
      <postTransactionAmounts>
        ${value('sharesOwnedFollowingTransaction', 20000 - i)}
      </postTransactionAmounts>
      <ownershipNature>
        ${value('directOrIndirectOwnership', 'D')}
      </ownershipNature>
    </derivativeTransaction>`;
  return `${XML_DECL}<ownershipDocument>
  <schemaVersion>X0508</schemaVersion>
  ${el('documentType', '4')}
  <periodOfReport>2024-03-01</periodOfReport>
  <notSubjectToSection16>0</notSubjectToSection16>
  <issuer>
    ${el('issuerCik', '0000320193')}
    <issuerName>Example Devices Inc.</issuerName>
    <issuerTradingSymbol>EXD</issuerTradingSymbol>
  </issuer>
  <reportingOwner>
    <reportingOwnerId>
      <rptOwnerCik>0001214156</rptOwnerCik>
      <rptOwnerName>PUBLIC JANE Q</rptOwnerName>
    </reportingOwnerId>
    <reportingOwnerAddress>
      <rptOwnerStreet1>ONE EXAMPLE WAY</rptOwnerStreet1>
      <rptOwnerCity>CUPERTINO</rptOwnerCity>
      <rptOwnerState>CA</rptOwnerState>
      <rptOwnerZipCode>95014</rptOwnerZipCode>
    </reportingOwnerAddress>
    <reportingOwnerRelationship>
      <isDirector>0</isDirector>
      <isOfficer>1</isOfficer>
      <officerTitle>SVP, General Counsel</officerTitle>
    </reportingOwnerRelationship>
  </reportingOwner>
  <aff10b5One>1</aff10b5One>
  <nonDerivativeTable>${repeat(transactions, nonDerivative)}
    <nonDerivativeHolding>
      ${value('securityTitle', 'Common Stock')}
      <postTransactionAmounts>${value('sharesOwnedFollowingTransaction', 1200)}</postTransactionAmounts>
      <ownershipNature>${value('directOrIndirectOwnership', 'I')}${value('natureOfOwnership', 'By Trust')}</ownershipNature>
    </nonDerivativeHolding>
  </nonDerivativeTable>
  <derivativeTable>${repeat(Math.min(transactions, 2), derivative)}
  </derivativeTable>
  <footnotes>${repeat(footnotes, (i) => `\n    <footnote id="F${i + 1}">Footnote ${i + 1}: the price is a weighted average of sales between $101.00 and $102.00 &amp; similar.</footnote>`)}
  </footnotes>
  <remarks>${remarks}</remarks>
  <ownerSignature>
    <signatureName>/s/ Jane Q. Public, by power of attorney</signatureName>
    ${el('signatureDate', '2024-03-05')}
  </ownerSignature>
</ownershipDocument>
`;
}

// An XBRL instance with contexts contexts and facts facts; shared puts every
// fact on the first context, otherwise they take the contexts in turn.
function xbrlInstance({ contexts = 4, facts = 12, shared = false, entity = '0000320193', compact = false } = {}) {
  const nl = compact ? '' : '\n  ';
  const context = (i) =>
    `${nl}<xbrli:context id="c${i}"><xbrli:entity><xbrli:identifier scheme="http://www.sec.gov/CIK">${entity}</xbrli:identifier>` +
    (i % 2 ? `<xbrli:segment><xbrldi:explicitMember dimension="us-gaap:StatementBusinessSegmentsAxis">exd:Segment${i}Member</xbrldi:explicitMember></xbrli:segment>` : '') +
    `</xbrli:entity><xbrli:period>` +
    (i % 3 ? `<xbrli:startDate>2023-10-01</xbrli:startDate><xbrli:endDate>2024-09-28</xbrli:endDate>` : `<xbrli:instant>2024-09-28</xbrli:instant>`) +
    `</xbrli:period></xbrli:context>`;
  const concepts = ['us-gaap:Revenues', 'us-gaap:NetIncomeLoss', 'us-gaap:EarningsPerShareBasic', 'dei:DocumentType', 'dei:AmendmentFlag'];
  const fact = (i) => {
    const c = shared ? 0 : i % contexts;
    switch (i % 5) {
      case 0: return `${nl}<us-gaap:Revenues contextRef="c${c}" unitRef="usd" decimals="-6">${391035000000 + i}</us-gaap:Revenues>`;
      case 1: return `${nl}<us-gaap:NetIncomeLoss contextRef="c${c}" unitRef="usd" decimals="-6">-${93736000000 + i}</us-gaap:NetIncomeLoss>`;
      case 2: return `${nl}<us-gaap:EarningsPerShareBasic contextRef="c${c}" unitRef="usdPerShare" decimals="2">6.1${i % 10}</us-gaap:EarningsPerShareBasic>`;
      case 3: return `${nl}<dei:DocumentType contextRef="c${c}">10-K</dei:DocumentType>`;
      default: return `${nl}<${concepts[4]} contextRef="c${c}">false</${concepts[4]}>`;
    }
  };
  return `${XML_DECL}<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:xbrldi="http://xbrl.org/2006/xbrldi" ` +
    `xmlns:iso4217="http://www.xbrl.org/2003/iso4217" xmlns:us-gaap="http://fasb.org/us-gaap/2024" xmlns:dei="http://xbrl.sec.gov/dei/2024" xmlns:exd="http://example.com/20240928">` +
    `${nl}<xbrli:unit id="usd"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit>` +
    `${nl}<xbrli:unit id="usdPerShare"><xbrli:divide><xbrli:unitNumerator><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unitNumerator>` +
    `<xbrli:unitDenominator><xbrli:measure>xbrli:shares</xbrli:measure></xbrli:unitDenominator></xbrli:divide></xbrli:unit>` +
    repeat(contexts, context) + repeat(facts, fact) + `\n</xbrli:xbrl>\n`;
}

const FUNCTIONS = ['parseForm13F', 'parseForm13FTable', 'parseOwnershipForm', 'parseXbrl'];

// Arguments that are not strings; the cyclic object makes JSON.stringify
// throw while the argument is described, so that exception is rethrown.
function badArguments() {
  const cyclic = { name: 'cyclic' };
  cyclic.self = cyclic;
  return [
    ['no argument', []],
    ['a number', [42]],
    ['an object', [{ a: 1, b: [1, 2] }]],
    ['a function', [function reader() {}]],
    ['a cyclic object', [cyclic]],
  ];
}

const MALFORMED = [
  ['an unclosed root', '<informationTable><infoTable>'],
  ['a mismatched end tag', '<a><b></a>'],
  ['a document type declaration', '<!DOCTYPE a [<!ENTITY x "y">]><a>&x;</a>'],
  ['an undefined entity', '<a>&nbsp;</a>'],
  ['the empty string', ''],
];

// Lone surrogates reach the module as U+FFFD.
const LONE = 'Lone \uD800 high and \uDC00 low';

// Every (function, arguments) pair the load checks run: realistic valid
// documents, failing documents (missing required elements), malformed XML
// and non-string arguments, for each of the four functions.
function callCases() {
  const valid = {
    parseForm13F: [
      ['a primary document', form13fPrimary()],
      ['a primary document with 40 other managers', form13fPrimary({ otherManagers: 40 })],
      ['a primary document with lone surrogates', form13fPrimary({ signer: LONE })],
    ],
    parseForm13FTable: [
      ['a table of 5 holdings', infoTable(5)],
      ['a table of 120 holdings', infoTable(120)],
      ['a table with lone surrogates', infoTable(3, { issuer: () => LONE })],
      ['a table whose holdings all lack a value', infoTable(3).replace(/<value>\d+<\/value>/g, '')],
    ],
    parseOwnershipForm: [
      ['a Form 4', ownershipForm()],
      ['a Form 4 with 30 transactions', ownershipForm({ transactions: 30, footnotes: 12 })],
      ['a Form 4 with lone surrogates', ownershipForm({ remarks: LONE })],
    ],
    parseXbrl: [
      ['an instance of 12 facts', xbrlInstance()],
      ['an instance of 400 facts', xbrlInstance({ contexts: 40, facts: 400 })],
      ['an instance with lone surrogates', xbrlInstance({ entity: LONE })],
      ['an instance without contexts', xbrlInstance({ contexts: 0, facts: 0 })],
    ],
  };
  const missing = {
    parseForm13F: [
      ['no headerData', form13fPrimary({ omit: 'headerData' })],
      ['no ccc', form13fPrimary({ omit: 'ccc' })],
      ['no reportType', form13fPrimary({ omit: 'reportType' })],
      ['no signatureDate', form13fPrimary({ omit: 'signatureDate' })],
    ],
    parseForm13FTable: [],
    parseOwnershipForm: [
      ['no documentType', ownershipForm({ omit: 'documentType' })],
      ['no issuerCik', ownershipForm({ omit: 'issuerCik' })],
      ['no signatureDate', ownershipForm({ omit: 'signatureDate' })],
    ],
    parseXbrl: [],
  };
  const cases = [];
  for (const fn of FUNCTIONS) {
    for (const [label, xml] of valid[fn]) cases.push({ fn, label, args: [xml] });
    for (const [label, xml] of missing[fn]) cases.push({ fn, label, args: [xml] });
    for (const [label, xml] of MALFORMED) cases.push({ fn, label, args: [xml] });
    for (const [label, args] of badArguments()) cases.push({ fn, label, args });
  }
  return cases;
}

// The real filings, when the corpus is present: up to perKind of the
// smallest files of each kind (the big XBRL instances would dominate).
const CORPUS = path.resolve(__dirname, '../../shared/corpus');
const CORPUS_KINDS = { form13f: 'parseForm13F', 'form13f-table': 'parseForm13FTable', ownership: 'parseOwnershipForm', xbrl: 'parseXbrl' };

function corpusCases(perKind, maxBytes = 512 * 1024) {
  if (!fs.existsSync(CORPUS)) return [];
  const cases = [];
  for (const [dir, fn] of Object.entries(CORPUS_KINDS)) {
    const folder = path.join(CORPUS, dir);
    if (!fs.existsSync(folder)) continue;
    const files = fs
      .readdirSync(folder)
      .filter((f) => f.endsWith('.xml'))
      .map((f) => ({ f, size: fs.statSync(path.join(folder, f)).size }))
      .filter((x) => x.size <= maxBytes)
      .sort((a, b) => a.size - b.size || a.f.localeCompare(b.f))
      .slice(0, perKind);
    for (const { f } of files) cases.push({ fn, label: `${dir}/${f}`, args: [fs.readFileSync(path.join(folder, f), 'utf8')] });
  }
  return cases;
}

// What a call gives, in a form that survives structured cloning: the result,
// or the thrown value's class, code and message.
function outcome(addon, { fn, args }) {
  try {
    return { ok: true, value: addon[fn](...args) };
  } catch (err) {
    return {
      ok: false,
      error: {
        isError: err instanceof Error,
        name: err?.constructor?.name,
        code: err?.code,
        message: err?.message,
        keys: err instanceof Error ? Object.keys(err) : [],
      },
    };
  }
}

module.exports = {
  FUNCTIONS,
  LONE,
  infoTable,
  form13fPrimary,
  ownershipForm,
  xbrlInstance,
  callCases,
  corpusCases,
  outcome,
};
