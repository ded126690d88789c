'use strict';
// saxes building ownership documents (Forms 3, 4, 5) straight from its events.
const { run, Record, Leaf, leaf, many, record, schema } = require('./saxes_engine');
const { readBool, typedValue } = require('./values');

const t = (v) => (v === null || v === undefined ? undefined : v);
const put = (o, k, v) => {
  if (v !== undefined) o[k] = v;
};
const same = (s) => s;
const need = (v, name) => {
  if (v === undefined || v === null) throw new Error(`${name} not found`);
  return v;
};

// footnoteId children contribute their id attribute.
const footnoteId = { many: true, frame: (attrs, add) => {
  if (attrs.id !== undefined) add(attrs.id);
  return null;
} };

const footnoted = record(schema({ value: leaf, footnoteId }, (s) => {
  const o = {};
  if (s.value !== undefined) o.value = typedValue(s.value === null ? '' : s.value);
  o.footnoteIds = s.footnoteId;
  return o;
}));

function fields(names, extra = {}, build) {
  const f = { ...extra };
  for (const [, source] of names) f[source] = footnoted;
  return record(schema(f, build || ((s) => {
    const o = {};
    for (const [prop, source] of names) put(o, prop, s[source]);
    return o;
  })));
}

const holdingCoding = record(schema({ transactionFormType: leaf, footnoteId }, (s) => {
  const o = {};
  put(o, 'formType', t(s.transactionFormType));
  o.footnoteIds = s.footnoteId;
  return o;
}));
const transactionCoding = record(schema({ transactionFormType: leaf, transactionCode: leaf, equitySwapInvolved: leaf, footnoteId }, (s) => {
  const o = {};
  put(o, 'formType', t(s.transactionFormType));
  put(o, 'transactionCode', t(s.transactionCode));
  put(o, 'equitySwapInvolved', readBool(t(s.equitySwapInvolved)));
  o.footnoteIds = s.footnoteId;
  return o;
}));
const post = fields([['sharesOwnedFollowingTransaction', 'sharesOwnedFollowingTransaction'], ['valueOwnedFollowingTransaction', 'valueOwnedFollowingTransaction']]);
const nature = fields([['directOrIndirectOwnership', 'directOrIndirectOwnership'], ['natureOfOwnership', 'natureOfOwnership']]);
const underlying = fields([['title', 'underlyingSecurityTitle'], ['shares', 'underlyingSecurityShares'], ['value', 'underlyingSecurityValue']]);
const amounts = (total) => fields([['shares', 'transactionShares'], ['pricePerShare', 'transactionPricePerShare'],
  ...(total ? [['totalValue', 'transactionTotalValue']] : []), ['acquiredDisposedCode', 'transactionAcquiredDisposedCode']]);

// A transaction or holding: each property comes from the child of its name.
function row(order, kinds) {
  const f = {};
  for (const k of order) f[k] = kinds[k] || footnoted;
  return record(schema(f, (s) => {
    const o = {};
    for (const k of order) put(o, k, s[k]);
    return o;
  }));
}
const nonDerivativeTransaction = row(['securityTitle', 'transactionDate', 'deemedExecutionDate', 'transactionCoding', 'transactionTimeliness',
  'transactionAmounts', 'postTransactionAmounts', 'ownershipNature'],
{ transactionCoding, transactionAmounts: amounts(false), postTransactionAmounts: post, ownershipNature: nature });
const nonDerivativeHolding = row(['securityTitle', 'transactionCoding', 'postTransactionAmounts', 'ownershipNature'],
  { transactionCoding: holdingCoding, postTransactionAmounts: post, ownershipNature: nature });
const derivativeTransaction = row(['securityTitle', 'conversionOrExercisePrice', 'deemedExecutionDate', 'transactionDate', 'transactionCoding',
  'transactionTimeliness', 'transactionAmounts', 'exerciseDate', 'expirationDate', 'underlyingSecurity', 'postTransactionAmounts', 'ownershipNature'],
{ transactionCoding, transactionAmounts: amounts(true), underlyingSecurity: underlying, postTransactionAmounts: post, ownershipNature: nature });
const derivativeHolding = row(['securityTitle', 'conversionOrExercisePrice', 'transactionCoding', 'exerciseDate', 'expirationDate',
  'underlyingSecurity', 'postTransactionAmounts', 'ownershipNature'],
{ transactionCoding: holdingCoding, underlyingSecurity: underlying, postTransactionAmounts: post, ownershipNature: nature });

const table = (tx, tag, hx, htag) => record(schema({ [tag]: many(tx), [htag]: many(hx) }, (s) => ({ transactions: s[tag], holdings: s[htag] })));

const ownerId = record(schema({ rptOwnerCik: leaf, rptOwnerCcc: leaf, rptOwnerName: leaf }, same));
const address = record(schema({ rptOwnerStreet1: leaf, rptOwnerStreet2: leaf, rptOwnerCity: leaf, rptOwnerState: leaf,
  rptOwnerZipCode: leaf, rptOwnerStateDescription: leaf }, (s) => {
  const o = {};
  put(o, 'street1', t(s.rptOwnerStreet1));
  put(o, 'street2', t(s.rptOwnerStreet2));
  put(o, 'city', t(s.rptOwnerCity));
  put(o, 'state', t(s.rptOwnerState));
  put(o, 'zipCode', t(s.rptOwnerZipCode));
  put(o, 'stateDescription', t(s.rptOwnerStateDescription));
  return o;
}));
const relationship = record(schema({ isDirector: leaf, isOfficer: leaf, isTenPercentOwner: leaf, isOther: leaf, officerTitle: leaf, otherText: leaf }, (s) => {
  const o = {};
  for (const k of ['isDirector', 'isOfficer', 'isTenPercentOwner', 'isOther']) put(o, k, readBool(t(s[k])));
  put(o, 'officerTitle', t(s.officerTitle));
  put(o, 'otherText', t(s.otherText));
  return o;
}));
// A reporting owner that cannot be read is kept as null and reported later,
// in the reader's order.
const owner = record(schema({ reportingOwnerId: ownerId, reportingOwnerAddress: address, reportingOwnerRelationship: relationship }, (s) => {
  const idr = s.reportingOwnerId;
  if (!idr || t(idr.rptOwnerCik) === undefined) return null;
  const id = { cik: idr.rptOwnerCik };
  put(id, 'ccc', t(idr.rptOwnerCcc));
  put(id, 'name', t(idr.rptOwnerName));
  const o = { id };
  put(o, 'address', s.reportingOwnerAddress);
  put(o, 'relationship', s.reportingOwnerRelationship);
  return o;
}));
const footnote = { frame: (attrs, add) => new Leaf((text) => {
  const o = {};
  put(o, 'id', attrs.id);
  put(o, 'note', t(text));
  add(o);
}) };
const footnotes = record(schema({ footnote: many(footnote) }, (s) => s.footnote));
const signature = record(schema({ signatureName: leaf, signatureDate: leaf }, same));
const issuer = record(schema({ issuerCik: leaf, issuerName: leaf, issuerTradingSymbol: leaf }, same));

const documentSchema = schema({
  schemaVersion: leaf, documentType: leaf, periodOfReport: leaf, dateOfOriginalSubmission: leaf, noSecuritiesOwned: leaf,
  notSubjectToSection16: leaf, form3HoldingsReported: leaf, form4TransactionsReported: leaf, issuer,
  reportingOwner: many(owner), aff10b5One: leaf,
  nonDerivativeTable: table(nonDerivativeTransaction, 'nonDerivativeTransaction', nonDerivativeHolding, 'nonDerivativeHolding'),
  derivativeTable: table(derivativeTransaction, 'derivativeTransaction', derivativeHolding, 'derivativeHolding'),
  footnotes: many(footnotes), remarks: leaf, ownerSignature: many(signature),
}, (s) => {
  const o = {};
  put(o, 'schemaVersion', t(s.schemaVersion));
  o.documentType = need(s.documentType, 'documentType');
  o.periodOfReport = need(s.periodOfReport, 'periodOfReport');
  put(o, 'dateOfOriginalSubmission', t(s.dateOfOriginalSubmission));
  for (const k of ['noSecuritiesOwned', 'notSubjectToSection16', 'form3HoldingsReported', 'form4TransactionsReported']) put(o, k, readBool(t(s[k])));
  const is = need(s.issuer, 'issuer');
  o.issuer = { cik: need(is.issuerCik, 'issuerCik') };
  put(o.issuer, 'name', t(is.issuerName));
  o.issuer.tradingSymbol = need(is.issuerTradingSymbol, 'issuerTradingSymbol');
  if (s.reportingOwner.length === 0 || s.reportingOwner.includes(null)) throw new Error('reportingOwner not found');
  o.reportingOwners = s.reportingOwner;
  put(o, 'aff10B5One', readBool(t(s.aff10b5One)));
  put(o, 'nonDerivativeTable', s.nonDerivativeTable);
  put(o, 'derivativeTable', s.derivativeTable);
  o.footnotes = [].concat(...s.footnotes);
  put(o, 'remarks', t(s.remarks));
  o.ownerSignatures = s.ownerSignature.map((g) => ({ name: need(g.signatureName, 'signatureName'), date: need(g.signatureDate, 'signatureDate') }));
  return o;
});

function parseOwnershipForm(xml) {
  let result = null;
  run(xml, { open: (name, attrs) => new Record(documentSchema, attrs, (v) => {
    result = v;
  }) });
  return result;
}

module.exports = { parseOwnershipForm };
