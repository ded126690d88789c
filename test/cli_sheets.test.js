'use strict';
// The CSV sheets of the command line, checked against the JSON of the same
// documents: one pass over a folder of every kind writes every sheet.

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseCsv } = require('./helpers/csv');
const { submissionTxt } = require('./helpers/submission');

const ROOT = path.resolve(__dirname, '..');
const BIN = path.join(ROOT, 'bin', 'edgar-xml.js');
const example = (name) => fs.readFileSync(path.join(ROOT, 'examples', name), 'utf8');

// The example Form 4 with a second reporting owner.
const FORM4 = example('form4.xml');
const TWO_OWNERS = FORM4.replace('</reportingOwner>',
  '</reportingOwner><reportingOwner><reportingOwnerId><rptOwnerCik>0001999999</rptOwnerCik>' +
  '<rptOwnerName>Second, Owner</rptOwnerName></reportingOwnerId></reportingOwner>');

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'edgar-xml-sheets-'));
after(() => fs.rmSync(dir, { recursive: true, force: true }));
const input = path.join(dir, 'in');
const files = {
  'form4.xml': FORM4,
  'form4-two-owners.xml': TWO_OWNERS,
  'form13f.xml': example('form13f.xml'),
  'infotable.xml': example('infotable.xml'),
  'xbrl.xml': example('xbrl.xml'),
  '0001987654-25-000003.txt': submissionTxt({
    accession: '0001987654-25-000003', formType: '13F-HR', filed: '20250512',
    documents: [
      { type: '13F-HR', filename: 'primary_doc.xml', xml: example('form13f.xml') },
      { type: 'INFORMATION TABLE', filename: 'infotable.xml', xml: example('infotable.xml') },
    ],
  }),
};
fs.mkdirSync(input);
for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(input, name), text);

function run(args) {
  const r = spawnSync(process.execPath, [BIN, ...args], { cwd: ROOT, encoding: 'utf8' });
  return { code: r.status, stdout: r.stdout, stderr: r.stderr };
}

// The sheets of one run over the folder, as arrays of objects by column.
const out = path.join(dir, 'sheets') + path.sep;
const pass = run(['--csv', '-o', out, '--jobs', '3', input]);
const sheet = (kind) => {
  const [header, ...rows] = parseCsv(fs.readFileSync(path.join(out, `${kind}.csv`), 'utf8'));
  return rows.map((r) => Object.fromEntries(header.map((h, i) => [h, r[i]])));
};
// The JSON Lines of the same folder.
const records = run([input]).stdout.trim().split('\n').map((l) => JSON.parse(l));
const resultsOf = (kind) => records.filter((r) => r.kind === kind);
const at = (name) => path.join(input, name);

test('one pass writes every sheet, with no error for the kinds that differ', () => {
  assert.equal(pass.code, 0, pass.stderr);
  assert.equal(pass.stderr, '');
  assert.equal(pass.stdout, '');
  assert.deepEqual(fs.readdirSync(out).sort(), ['13f-table.csv', '13f.csv', 'ownership.csv', 'xbrl.csv']);
  assert.equal(sheet('xbrl').length, resultsOf('xbrl')[0].result.facts.length);
  const tables = sheet('13f-table');
  assert.equal(tables.length, resultsOf('13f-table').reduce((n, r) => n + r.result.entries.length, 0));
  assert.deepEqual([...new Set(tables.map((r) => r.accessionNumber))], ['0001987654-25-000003', '']);
});

test('the ownership sheet: a row per table entry, with the document and its owners on each', () => {
  const rows = sheet('ownership');
  const forms = resultsOf('ownership');
  const entries = (f) => ['nonDerivativeTable', 'derivativeTable']
    .flatMap((t) => (f[t] ? [...f[t].transactions, ...f[t].holdings] : []));
  assert.equal(rows.length, forms.reduce((n, r) => n + entries(r.result).length, 0));

  const mine = rows.filter((r) => r.file === at('form4-two-owners.xml'));
  const form = forms.find((r) => r.file === at('form4-two-owners.xml')).result;
  assert.equal(mine.length, entries(form).length);
  for (const r of mine) {
    assert.deepEqual([r.documentType, r.periodOfReport, r.issuerCik, r.issuerName, r.issuerTradingSymbol],
      [form.documentType, form.periodOfReport, form.issuer.cik, form.issuer.name, form.issuer.tradingSymbol]);
    assert.equal(r.reportingOwnerCiks, '0001822031;0001999999');
    assert.equal(r.reportingOwnerNames, 'Alvarez Teresa M.;Second, Owner');
  }
  assert.deepEqual(mine.map((r) => [r.table, r.entry]), [
    ['nonDerivative', 'transaction'], ['nonDerivative', 'transaction'], ['nonDerivative', 'holding'],
    ['derivative', 'transaction'], ['derivative', 'holding'],
  ]);

  const [, sale, heldInTrust, rsu, option] = mine;
  const t = form.nonDerivativeTable.transactions[1];
  assert.deepEqual(
    [sale.securityTitle, sale.transactionDate, sale.deemedExecutionDate, sale.transactionCode, sale.equitySwapInvolved,
      sale.transactionTimeliness, sale.shares, sale.pricePerShare, sale.acquiredDisposedCode,
      sale.sharesOwnedFollowingTransaction, sale.directOrIndirectOwnership],
    [t.securityTitle.value, t.transactionDate.value, t.deemedExecutionDate.value, t.transactionCoding.transactionCode,
      String(t.transactionCoding.equitySwapInvolved), t.transactionTimeliness.value, String(t.transactionAmounts.shares.value),
      String(t.transactionAmounts.pricePerShare.value), t.transactionAmounts.acquiredDisposedCode.value,
      String(t.postTransactionAmounts.sharesOwnedFollowingTransaction.value), t.ownershipNature.directOrIndirectOwnership.value]);
  // Footnote ids of every field of the row, each once; the coding's first.
  assert.equal(sale.footnoteIds, 'F2;F3');
  assert.deepEqual([heldInTrust.natureOfOwnership, heldInTrust.footnoteIds, heldInTrust.transactionDate], ['By Alvarez Family Trust', 'F4', '']);
  const d = form.derivativeTable.transactions[0];
  assert.deepEqual([rsu.totalValue, rsu.underlyingSecurityTitle, rsu.underlyingSecurityShares, rsu.exerciseDate, rsu.footnoteIds],
    [String(d.transactionAmounts.totalValue.value), d.underlyingSecurity.title.value, String(d.underlyingSecurity.shares.value), '', 'F5;F6']);
  assert.deepEqual([option.conversionOrExercisePrice, option.exerciseDate, option.expirationDate], ['38.15', '2024-02-15', '2033-02-14']);
});

test('the 13F sheet: a row per primary document', () => {
  const rows = sheet('13f');
  assert.deepEqual(rows.map((r) => [path.basename(r.file), r.accessionNumber]),
    [['0001987654-25-000003.txt', '0001987654-25-000003'], ['form13f.xml', '']]);
  const { headerData, formData } = resultsOf('13f')[0].result;
  for (const r of rows) {
    assert.deepEqual(
      [r.submissionType, r.cik, r.filingManager, r.periodOfReport, r.reportCalendarOrQuarter, r.reportType, r.isAmendment,
        r.tableEntryTotal, r.tableValueTotal, r.otherIncludedManagersCount, r.signatureDate],
      [headerData.submissionType, headerData.filerInfo.filer.credentials.cik, formData.coverPage.filingManager.name,
        headerData.filerInfo.periodOfReport, formData.coverPage.reportCalendarOrQuarter, formData.coverPage.reportType,
        String(formData.coverPage.isAmendment), String(formData.summaryPage.tableEntryTotal),
        String(formData.summaryPage.tableValueTotal), String(formData.summaryPage.otherIncludedManagersCount),
        formData.signatureBlock.signatureDate]);
  }
});

test('--csv -o FILE writes one sheet, as standard output does', () => {
  const file = path.join(dir, 'ownership.csv');
  const r = run(['--csv', '--kind', 'ownership', '-o', file, at('form4.xml'), at('form4-two-owners.xml')]);
  assert.equal(r.code, 0, r.stderr);
  assert.equal(fs.readFileSync(file, 'utf8'), run(['--csv', at('form4.xml'), at('form4-two-owners.xml')]).stdout);
  assert.equal(parseCsv(fs.readFileSync(file, 'utf8')).length, 1 + 10);
});

test('the XBRL sheet: context id, typed and scenario members, and the text a number was read from', () => {
  const file = path.join(dir, 'typed.xml');
  fs.writeFileSync(file, `<?xml version="1.0"?>
<x:xbrl xmlns:x="http://www.xbrl.org/2003/instance" xmlns:d="http://xbrl.org/2006/xbrldi" xmlns:iso4217="http://www.xbrl.org/2003/iso4217"
  xmlns:dei="http://xbrl.sec.gov/dei/2024" xmlns:us-gaap="http://fasb.org/us-gaap/2024" xmlns:my="http://example.com/my">
  <x:context id="plain"><x:entity><x:identifier scheme="http://www.sec.gov/CIK">0000320193</x:identifier></x:entity>
    <x:period><x:instant>
      2025-03-29
    </x:instant></x:period></x:context>
  <x:context id="dims"><x:entity><x:identifier scheme="http://www.sec.gov/CIK">0000320193</x:identifier>
    <x:segment><d:explicitMember dimension="us-gaap:StatementBusinessSegmentsAxis">my:AmericasMember</d:explicitMember>
      <d:typedMember dimension="us-gaap:StartDateAxis"><us-gaap:StartDateAxis.domain> 2026-03-29 </us-gaap:StartDateAxis.domain></d:typedMember></x:segment></x:entity>
    <x:period><x:startDate>2025-01-01</x:startDate><x:endDate>2025-03-29</x:endDate></x:period>
    <x:scenario><d:explicitMember dimension="my:ScenarioAxis">my:ForecastMember</d:explicitMember>
      <d:typedMember dimension="my:LenderAxis"><my:Lender>Bank A; Bank \\ B</my:Lender></d:typedMember></x:scenario></x:context>
  <x:unit id="usd"><x:measure>iso4217:USD</x:measure></x:unit>
  <dei:EntityCentralIndexKey contextRef="plain">0000320193</dei:EntityCentralIndexKey>
  <dei:EntityAddressPostalZipCode contextRef="plain">01757</dei:EntityAddressPostalZipCode>
  <us-gaap:Revenues contextRef="dims" unitRef="usd" decimals="-5"> 1.50E8 </us-gaap:Revenues>
  <dei:EntityRegistrantName contextRef="plain">Northwind, Inc.</dei:EntityRegistrantName>
  <my:Orphan contextRef="nowhere" unitRef="shares">7</my:Orphan>
  <my:Officers><my:Name contextRef="plain">A. Person</my:Name></my:Officers>
</x:xbrl>
`);
  const r = run(['--csv', file]);
  assert.equal(r.code, 0, r.stderr);
  const [header, ...rows] = parseCsv(r.stdout);
  assert.deepEqual(header.slice(-5), ['accessionNumber', 'contextRef', 'typedMembers', 'scenarioMembers', 'text']);
  const plain = ['0000320193', '', '2025-03-29', '', '', '', 'plain', '', ''];
  // The fact in a tuple has no row; the one whose context and unit are missing has one.
  assert.deepEqual(rows, [
    [file, 'EntityCentralIndexKey', '320193', '', '', ...plain, '0000320193'],
    [file, 'EntityAddressPostalZipCode', '1757', '', '', ...plain, '01757'],
    [file, 'Revenues', '150000000', '-5', 'iso4217:USD', '0000320193', 'StatementBusinessSegmentsAxis=AmericasMember',
      '', '2025-01-01', '2025-03-29', '', 'dims', 'StartDateAxis=2026-03-29;LenderAxis=Bank A\\; Bank \\\\ B',
      'ScenarioAxis=ForecastMember', '1.50E8'],
    [file, 'EntityRegistrantName', 'Northwind, Inc.', '', '', ...plain, ''],
    [file, 'Orphan', '7', '', '', '', '', '', '', '', '', 'nowhere', '', '', '7'],
  ]);
});

// Rows repeat what belongs to the whole document: a small document can ask
// for rows longer than a string holds. It fails on its own, named, before
// any of its rows is made; the run goes on.
test('rows of one document too long for a string: SheetTooLarge for it, the other rows written', async (t) => {
  const tar = require('tar-stream');
  const owners = Array.from({ length: 6000 }, (_, i) => `<reportingOwner><reportingOwnerId><rptOwnerCik>${String(i).padStart(10, '0')}</rptOwnerCik>` +
    `<rptOwnerName>${'N'.repeat(40)}</rptOwnerName></reportingOwnerId></reportingOwner>`).join('');
  const holding = '<nonDerivativeHolding><securityTitle><value>Common</value></securityTitle><postTransactionAmounts><sharesOwnedFollowingTransaction>' +
    '<value>1</value></sharesOwnedFollowingTransaction></postTransactionAmounts><ownershipNature><directOrIndirectOwnership><value>D</value>' +
    '</directOrIndirectOwnership></ownershipNature></nonDerivativeHolding>';
  const table = example('infotable.xml');
  const entry = /<infoTable>[\s\S]*?<\/infoTable>/.exec(table)[0];
  // A member's name (here 300,000 characters) is on each of its rows.
  const pack = tar.pack();
  const chunks = [];
  pack.on('data', (c) => chunks.push(c));
  pack.entry({ name: `${'x'.repeat(300000)}.xml` }, table.replace(entry, entry.repeat(2000)));
  pack.finalize();
  await new Promise((resolve) => pack.on('end', resolve));
  const cases = [
    ['an ownership document of 6,000 reporting owners and 2,000 entries', 'owners.xml',
      `<ownershipDocument><documentType>4</documentType><periodOfReport>2024-03-01</periodOfReport><issuer><issuerCik>0000320193</issuerCik><issuerTradingSymbol>AAPL</issuerTradingSymbol></issuer>${owners}` +
      `<nonDerivativeTable>${holding.repeat(2000)}</nonDerivativeTable></ownershipDocument>`, 'form4.xml', 'ownership', 'table entries'],
    ['an information table of 2,000 holdings under a long name', 'long.tar', Buffer.concat(chunks), 'infotable.xml', '13f-table', 'holdings'],
  ];
  for (const [name, file, content, other, sheet, what] of cases) {
    await t.test(name, () => {
      const at = path.join(dir, file);
      fs.writeFileSync(at, content);
      for (const args of [['--csv', at, path.join(input, other)], ['--csv', '-o', path.join(dir, `too-large-${sheet}`) + path.sep, '-j1', at, path.join(input, other)]]) {
        const r = run(args);
        assert.equal(r.code, 1);
        assert.match(r.stderr, new RegExp(`^${at.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}[^:]*: SheetTooLarge: the rows of its ${what}, .*, are longer than a JavaScript string can hold \\(\\d+ characters\\)\\n$`));
        const text = args[1] === '-o' ? fs.readFileSync(path.join(args[2], `${sheet}.csv`), 'utf8') : r.stdout;
        const rows = parseCsv(text);
        assert.ok(rows.length > 1 && rows.slice(1).every((row) => row[0] === path.join(input, other)), args.join(' '));
      }
    });
  }
});
