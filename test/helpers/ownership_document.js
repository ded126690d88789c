'use strict';
// The smallest ownership document that reads: document type, period, issuer
// and one reporting owner. Parts can be replaced or removed (null) by name;
// `extra` goes after them inside the root element.
const ISSUER = '<issuer><issuerCik>0000320193</issuerCik><issuerTradingSymbol>AAPL</issuerTradingSymbol></issuer>';
const OWNER = '<reportingOwner><reportingOwnerId><rptOwnerCik>0001214156</rptOwnerCik></reportingOwnerId></reportingOwner>';

function ownershipXml(over = {}) {
  const parts = {
    documentType: '<documentType>4</documentType>',
    periodOfReport: '<periodOfReport>2024-03-01</periodOfReport>',
    issuer: ISSUER,
    reportingOwner: OWNER,
    extra: '',
    ...over,
  };
  return `<ownershipDocument>${Object.values(parts).map((x) => x ?? '').join('')}</ownershipDocument>`;
}

module.exports = { ISSUER, OWNER, ownershipXml };
