'use strict';
// Ownership documents (Form 4): issuer, reporting owner, non-derivative
// transactions and holdings, derivative transactions, footnotes cited by the
// value fields, remarks and a signature.
const { random, companyName } = require('./random');

const CODES = ['S', 'P', 'M', 'A', 'F', 'G'];
const TITLES = ['Common Stock', 'Class A Common Stock', 'Ordinary Shares', 'Common Stock, par value $0.01'];
const NOTES = ['The price reported is a weighted average price. These shares were sold in multiple transactions.',
  'Shares held by a family trust of which the reporting person is a trustee.',
  'Each restricted stock unit represents a contingent right to receive one share of common stock.',
  'The reporting person disclaims beneficial ownership except to the extent of his pecuniary interest.'];

function date(r) {
  return `2024-${String(r.int(1, 12)).padStart(2, '0')}-${String(r.int(1, 28)).padStart(2, '0')}`;
}

function field(name, value, notes, indent) {
  const refs = notes.map((id) => `<footnoteId id="${id}"/>`).join('');
  const v = value === undefined ? '' : `<value>${value}</value>`;
  return `${indent}<${name}>${v}${refs}</${name}>\n`;
}

function cites(r, footnotes) {
  if (footnotes === 0 || !r.chance(0.3)) return [];
  return r.chance(0.8) ? [`F${r.int(1, footnotes)}`] : [`F${r.int(1, footnotes)}`, `F${r.int(1, footnotes)}`];
}

function coding(r, footnotes, holding) {
  const refs = cites(r, footnotes).map((id) => `<footnoteId id="${id}"/>`).join('');
  if (holding) return `      <transactionCoding><transactionFormType>4</transactionFormType>${refs}</transactionCoding>\n`;
  return `      <transactionCoding>\n        <transactionFormType>4</transactionFormType>\n        <transactionCode>${r.pick(CODES)}</transactionCode>\n        <equitySwapInvolved>0</equitySwapInvolved>\n${refs ? `        ${refs}\n` : ''}      </transactionCoding>\n`;
}

function amounts(r, footnotes, derivative) {
  const price = r.chance(0.2) ? '0' : (r.int(100, 50000) / 100).toString();
  let s = '      <transactionAmounts>\n';
  s += field('transactionShares', r.int(1, 100000), cites(r, footnotes), '        ');
  s += field('transactionPricePerShare', price, cites(r, footnotes), '        ');
  if (derivative && r.chance(0.3)) s += field('transactionTotalValue', r.int(1000, 9000000), [], '        ');
  s += field('transactionAcquiredDisposedCode', r.chance(0.5) ? 'A' : 'D', [], '        ');
  return `${s}      </transactionAmounts>\n`;
}

function post(r, footnotes) {
  return `      <postTransactionAmounts>\n${field('sharesOwnedFollowingTransaction', r.int(0, 9000000), cites(r, footnotes), '        ')}      </postTransactionAmounts>\n`;
}

function nature(r, footnotes) {
  const indirect = r.chance(0.2);
  let s = '      <ownershipNature>\n';
  s += field('directOrIndirectOwnership', indirect ? 'I' : 'D', cites(r, footnotes), '        ');
  if (indirect) s += field('natureOfOwnership', 'By Trust', [], '        ');
  return `${s}      </ownershipNature>\n`;
}

function ownershipDocument({ transactions, holdings, derivatives, footnotes, seed = 3 }) {
  const r = random(seed);
  const out = ['<?xml version="1.0"?>\n<ownershipDocument>\n    <schemaVersion>X0508</schemaVersion>\n',
    '    <documentType>4</documentType>\n', `    <periodOfReport>${date(r)}</periodOfReport>\n`,
    '    <notSubjectToSection16>0</notSubjectToSection16>\n',
    `    <issuer>\n        <issuerCik>000${r.digits(7)}</issuerCik>\n        <issuerName>${companyName(r)}</issuerName>\n        <issuerTradingSymbol>${r.letters(4)}</issuerTradingSymbol>\n    </issuer>\n`,
    `    <reportingOwner>\n        <reportingOwnerId>\n            <rptOwnerCik>000${r.digits(7)}</rptOwnerCik>\n            <rptOwnerName>${r.letters(8)} ${r.letters(5)} ${r.letters(1)}</rptOwnerName>\n        </reportingOwnerId>\n`,
    `        <reportingOwnerAddress>\n            <rptOwnerStreet1>${r.int(1, 999)} MAIN STREET</rptOwnerStreet1>\n            <rptOwnerStreet2></rptOwnerStreet2>\n            <rptOwnerCity>SPRINGFIELD</rptOwnerCity>\n            <rptOwnerState>IL</rptOwnerState>\n            <rptOwnerZipCode>${r.digits(5)}</rptOwnerZipCode>\n            <rptOwnerStateDescription></rptOwnerStateDescription>\n        </reportingOwnerAddress>\n`,
    '        <reportingOwnerRelationship>\n            <isDirector>0</isDirector>\n            <isOfficer>1</isOfficer>\n            <isTenPercentOwner>0</isTenPercentOwner>\n            <isOther>0</isOther>\n            <officerTitle>Chief Financial Officer</officerTitle>\n        </reportingOwnerRelationship>\n    </reportingOwner>\n',
    '    <aff10b5One>0</aff10b5One>\n    <nonDerivativeTable>\n'];
  for (let i = 0; i < transactions + holdings; i++) {
    const holding = i >= transactions;
    const tag = holding ? 'nonDerivativeHolding' : 'nonDerivativeTransaction';
    let s = `    <${tag}>\n${field('securityTitle', r.pick(TITLES), [], '      ')}`;
    if (!holding) s += field('transactionDate', date(r), [], '      ');
    s += coding(r, footnotes, holding);
    if (!holding) s += amounts(r, footnotes, false);
    s += post(r, footnotes) + nature(r, footnotes);
    out.push(`${s}    </${tag}>\n`);
  }
  out.push('    </nonDerivativeTable>\n    <derivativeTable>\n');
  for (let i = 0; i < derivatives; i++) {
    let s = `    <derivativeTransaction>\n${field('securityTitle', 'Restricted Stock Units', [], '      ')}`;
    s += field('conversionOrExercisePrice', undefined, cites(r, footnotes), '      ');
    s += field('transactionDate', date(r), [], '      ');
    s += coding(r, footnotes, false) + amounts(r, footnotes, true);
    s += field('exerciseDate', undefined, cites(r, footnotes), '      ');
    s += field('expirationDate', date(r), [], '      ');
    s += `      <underlyingSecurity>\n${field('underlyingSecurityTitle', 'Common Stock', [], '        ')}${field('underlyingSecurityShares', r.int(1, 50000), [], '        ')}      </underlyingSecurity>\n`;
    s += post(r, footnotes) + nature(r, footnotes);
    out.push(`${s}    </derivativeTransaction>\n`);
  }
  out.push('    </derivativeTable>\n    <footnotes>\n');
  for (let i = 1; i <= footnotes; i++) out.push(`        <footnote id="F${i}">${r.pick(NOTES)} (${i})</footnote>\n`);
  out.push('    </footnotes>\n    <remarks>Exhibit 24 - Power of Attorney</remarks>\n');
  out.push(`    <ownerSignature>\n        <signatureName>/s/ ${r.letters(6)}, Attorney-in-Fact</signatureName>\n        <signatureDate>${date(r)}</signatureDate>\n    </ownerSignature>\n</ownershipDocument>\n`);
  return out.join('');
}

module.exports = { ownershipDocument };
