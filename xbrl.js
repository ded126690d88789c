'use strict';
// edgar-xml/xbrl: the whole XBRL instance, normalised. The addon gives
// contexts and units as arrays in document order; here they are keyed by
// id, on objects without a prototype so that any id (even "__proto__")
// is an ordinary key. A later context or unit with the same id wins.
const { parseXbrlInstance: read } = require('./index.js');

function byId(list) {
  const out = Object.create(null);
  for (const x of list) out[x.id] = x;
  return out;
}

function parseXbrlInstance(xml) {
  const result = read(xml);
  result.contexts = byId(result.contexts);
  result.units = byId(result.units);
  return result;
}

module.exports = { parseXbrlInstance };
