'use strict';
// The four kinds of document the command line knows, and the function of the
// module that reads each.

const KINDS = Object.freeze({
  '13f': 'parseForm13F',
  '13f-table': 'parseForm13FTable',
  ownership: 'parseOwnershipForm',
  xbrl: 'parseXbrl',
});

// The module's internal functions that give the JSON text of the same
// result, from the document's UTF-8 bytes.
const JSON_READERS = Object.freeze({
  '13f': 'jsonForm13F',
  '13f-table': 'jsonForm13FTable',
  ownership: 'jsonOwnershipForm',
  xbrl: 'jsonXbrl',
});

const KIND_NAMES = Object.freeze(Object.keys(KINDS));

const DESCRIPTIONS = Object.freeze({
  '13f': 'a Form 13F primary document',
  '13f-table': 'a Form 13F information table',
  ownership: 'an ownership document',
  xbrl: 'an XBRL instance',
});

module.exports = { KINDS, JSON_READERS, KIND_NAMES, DESCRIPTIONS };
