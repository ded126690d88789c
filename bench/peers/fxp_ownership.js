'use strict';
// fast-xml-parser plus mapping code for ownership documents (Forms 3, 4, 5).
const { XMLParser } = require('fast-xml-parser');
const { readBool, typedValue } = require('./values');

const ARRAYS = new Set(['reportingOwner', 'nonDerivativeTransaction', 'nonDerivativeHolding', 'derivativeTransaction',
  'derivativeHolding', 'footnotes', 'footnote', 'footnoteId', 'ownerSignature']);
const parser = new XMLParser({
  ignoreAttributes: false,
  removeNSPrefix: true,
  parseTagValue: false,
  parseAttributeValue: false,
  isArray: (name) => ARRAYS.has(name),
});

const first = (v) => (Array.isArray(v) ? v[0] : v);
const list = (v) => (v === undefined ? [] : Array.isArray(v) ? v : [v]);
const textOf = (v) => (typeof v === 'string' ? v : v && typeof v === 'object' && typeof v['#text'] === 'string' ? v['#text'] : undefined);
const text = (v) => {
  const t = textOf(first(v));
  return t === '' ? undefined : t;
};
const element = (v) => {
  v = first(v);
  return v === undefined ? undefined : typeof v === 'object' ? v : {};
};
const put = (o, k, v) => {
  if (v !== undefined) o[k] = v;
};
const footnoteIds = (e) => list(e.footnoteId).map((f) => f['@_id']).filter((id) => id !== undefined);

function footnoted(parent, name) {
  const f = element(parent[name]);
  if (f === undefined) return undefined;
  const o = {};
  if (f.value !== undefined) o.value = typedValue(textOf(first(f.value)) || '');
  o.footnoteIds = footnoteIds(f);
  return o;
}

function record(parent, name, fields) {
  const e = element(parent[name]);
  if (e === undefined) return undefined;
  const o = {};
  for (const [prop, source] of fields) put(o, prop, footnoted(e, source));
  return o;
}

function coding(parent, transaction) {
  const c = element(parent.transactionCoding);
  if (c === undefined) return undefined;
  const o = {};
  put(o, 'formType', text(c.transactionFormType));
  if (transaction) {
    put(o, 'transactionCode', text(c.transactionCode));
    put(o, 'equitySwapInvolved', readBool(text(c.equitySwapInvolved)));
  }
  o.footnoteIds = footnoteIds(c);
  return o;
}

const POST = [['sharesOwnedFollowingTransaction', 'sharesOwnedFollowingTransaction'], ['valueOwnedFollowingTransaction', 'valueOwnedFollowingTransaction']];
const NATURE = [['directOrIndirectOwnership', 'directOrIndirectOwnership'], ['natureOfOwnership', 'natureOfOwnership']];
const UNDERLYING = [['title', 'underlyingSecurityTitle'], ['shares', 'underlyingSecurityShares'], ['value', 'underlyingSecurityValue']];
const amountFields = (total) => [['shares', 'transactionShares'], ['pricePerShare', 'transactionPricePerShare'],
  ...(total ? [['totalValue', 'transactionTotalValue']] : []), ['acquiredDisposedCode', 'transactionAcquiredDisposedCode']];

function nonDerivativeTransaction(e) {
  const o = {};
  put(o, 'securityTitle', footnoted(e, 'securityTitle'));
  put(o, 'transactionDate', footnoted(e, 'transactionDate'));
  put(o, 'deemedExecutionDate', footnoted(e, 'deemedExecutionDate'));
  put(o, 'transactionCoding', coding(e, true));
  put(o, 'transactionTimeliness', footnoted(e, 'transactionTimeliness'));
  put(o, 'transactionAmounts', record(e, 'transactionAmounts', amountFields(false)));
  put(o, 'postTransactionAmounts', record(e, 'postTransactionAmounts', POST));
  put(o, 'ownershipNature', record(e, 'ownershipNature', NATURE));
  return o;
}

function nonDerivativeHolding(e) {
  const o = {};
  put(o, 'securityTitle', footnoted(e, 'securityTitle'));
  put(o, 'transactionCoding', coding(e, false));
  put(o, 'postTransactionAmounts', record(e, 'postTransactionAmounts', POST));
  put(o, 'ownershipNature', record(e, 'ownershipNature', NATURE));
  return o;
}

function derivativeTransaction(e) {
  const o = {};
  put(o, 'securityTitle', footnoted(e, 'securityTitle'));
  put(o, 'conversionOrExercisePrice', footnoted(e, 'conversionOrExercisePrice'));
  put(o, 'deemedExecutionDate', footnoted(e, 'deemedExecutionDate'));
  put(o, 'transactionDate', footnoted(e, 'transactionDate'));
  put(o, 'transactionCoding', coding(e, true));
  put(o, 'transactionTimeliness', footnoted(e, 'transactionTimeliness'));
  put(o, 'transactionAmounts', record(e, 'transactionAmounts', amountFields(true)));
  put(o, 'exerciseDate', footnoted(e, 'exerciseDate'));
  put(o, 'expirationDate', footnoted(e, 'expirationDate'));
  put(o, 'underlyingSecurity', record(e, 'underlyingSecurity', UNDERLYING));
  put(o, 'postTransactionAmounts', record(e, 'postTransactionAmounts', POST));
  put(o, 'ownershipNature', record(e, 'ownershipNature', NATURE));
  return o;
}

function derivativeHolding(e) {
  const o = {};
  put(o, 'securityTitle', footnoted(e, 'securityTitle'));
  put(o, 'conversionOrExercisePrice', footnoted(e, 'conversionOrExercisePrice'));
  put(o, 'transactionCoding', coding(e, false));
  put(o, 'exerciseDate', footnoted(e, 'exerciseDate'));
  put(o, 'expirationDate', footnoted(e, 'expirationDate'));
  put(o, 'underlyingSecurity', record(e, 'underlyingSecurity', UNDERLYING));
  put(o, 'postTransactionAmounts', record(e, 'postTransactionAmounts', POST));
  put(o, 'ownershipNature', record(e, 'ownershipNature', NATURE));
  return o;
}

function table(root, name, kinds) {
  const t = element(root[name]);
  if (t === undefined) return undefined;
  const o = {};
  for (const [prop, tag, read] of kinds) o[prop] = list(t[tag]).map((e) => read(element(e)));
  return o;
}

function owner(e) {
  const idElement = element(e.reportingOwnerId);
  const cik = idElement && text(idElement.rptOwnerCik);
  if (cik === undefined) throw new Error('reportingOwner not found');
  const id = { cik };
  put(id, 'ccc', text(idElement.rptOwnerCcc));
  put(id, 'name', text(idElement.rptOwnerName));
  const o = { id };
  const a = element(e.reportingOwnerAddress);
  if (a) {
    const address = {};
    for (const [prop, tag] of [['street1', 'rptOwnerStreet1'], ['street2', 'rptOwnerStreet2'], ['city', 'rptOwnerCity'],
      ['state', 'rptOwnerState'], ['zipCode', 'rptOwnerZipCode'], ['stateDescription', 'rptOwnerStateDescription']]) {
      put(address, prop, text(a[tag]));
    }
    o.address = address;
  }
  const r = element(e.reportingOwnerRelationship);
  if (r) {
    const rel = {};
    for (const k of ['isDirector', 'isOfficer', 'isTenPercentOwner', 'isOther']) put(rel, k, readBool(text(r[k])));
    put(rel, 'officerTitle', text(r.officerTitle));
    put(rel, 'otherText', text(r.otherText));
    o.relationship = rel;
  }
  return o;
}

function parseOwnershipForm(xml) {
  const doc = parser.parse(xml);
  let root = {};
  for (const k of Object.keys(doc)) if (k[0] !== '?') root = element(doc[k]) || {};
  const o = {};
  put(o, 'schemaVersion', text(root.schemaVersion));
  const documentType = text(root.documentType);
  if (documentType === undefined) throw new Error('documentType not found');
  o.documentType = documentType;
  const periodOfReport = text(root.periodOfReport);
  if (periodOfReport === undefined) throw new Error('periodOfReport not found');
  o.periodOfReport = periodOfReport;
  put(o, 'dateOfOriginalSubmission', text(root.dateOfOriginalSubmission));
  for (const k of ['noSecuritiesOwned', 'notSubjectToSection16', 'form3HoldingsReported', 'form4TransactionsReported']) {
    put(o, k, readBool(text(root[k])));
  }
  const issuer = element(root.issuer);
  if (issuer === undefined) throw new Error('issuer not found');
  const cik = text(issuer.issuerCik);
  if (cik === undefined) throw new Error('issuerCik not found');
  const name = text(issuer.issuerName);
  const tradingSymbol = text(issuer.issuerTradingSymbol);
  if (tradingSymbol === undefined) throw new Error('issuerTradingSymbol not found');
  o.issuer = { cik };
  put(o.issuer, 'name', name);
  o.issuer.tradingSymbol = tradingSymbol;
  const owners = list(root.reportingOwner).map((e) => owner(element(e)));
  if (owners.length === 0) throw new Error('reportingOwner not found');
  o.reportingOwners = owners;
  put(o, 'aff10B5One', readBool(text(root.aff10b5One)));
  put(o, 'nonDerivativeTable', table(root, 'nonDerivativeTable', [['transactions', 'nonDerivativeTransaction', nonDerivativeTransaction],
    ['holdings', 'nonDerivativeHolding', nonDerivativeHolding]]));
  put(o, 'derivativeTable', table(root, 'derivativeTable', [['transactions', 'derivativeTransaction', derivativeTransaction],
    ['holdings', 'derivativeHolding', derivativeHolding]]));
  o.footnotes = [];
  for (const fs of list(root.footnotes)) {
    for (const f of list(element(fs).footnote)) {
      const note = {};
      put(note, 'id', typeof f === 'object' ? f['@_id'] : undefined);
      put(note, 'note', text(f));
      o.footnotes.push(note);
    }
  }
  put(o, 'remarks', text(root.remarks));
  o.ownerSignatures = list(root.ownerSignature).map((s) => {
    s = element(s);
    const n = text(s.signatureName);
    if (n === undefined) throw new Error('signatureName not found');
    const d = text(s.signatureDate);
    if (d === undefined) throw new Error('signatureDate not found');
    return { name: n, date: d };
  });
  return o;
}

module.exports = { parseOwnershipForm };
