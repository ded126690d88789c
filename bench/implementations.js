'use strict';
// The implementations under test, by name: the module, the two peers, and
// the floor (JSON.parse of the JSON text of the module's own result).
const path = require('node:path');

const peers = {
  'fast-xml-parser': {
    parseForm13FTable: () => require('./peers/fxp_form13f').parseForm13FTable,
    parseForm13F: () => require('./peers/fxp_form13f').parseForm13F,
    parseOwnershipForm: () => require('./peers/fxp_ownership').parseOwnershipForm,
    parseXbrl: () => require('./peers/fxp_xbrl').parseXbrl,
  },
  saxes: {
    parseForm13FTable: () => require('./peers/saxes_form13f').parseForm13FTable,
    parseForm13F: () => require('./peers/saxes_form13f').parseForm13F,
    parseOwnershipForm: () => require('./peers/saxes_ownership').parseOwnershipForm,
    parseXbrl: () => require('./peers/saxes_xbrl').parseXbrl,
  },
};

const NAMES = ['edgar-xml', 'fast-xml-parser', 'saxes', 'JSON.parse'];

// Readers of the module that give another result for the same documents:
// timed and measured on those workloads, but not compared with the others.
const EXTRAS = {
  parseXbrl: { 'edgar-xml/xbrl': () => require(path.resolve(__dirname, '../xbrl')).parseXbrlInstance },
};
const extrasFor = (fn) => Object.keys(EXTRAS[fn] || {});

// The function that implementation `name` uses for the module function fn.
// The floor takes JSON text instead of XML.
function load(name, fn) {
  if (name === 'edgar-xml') return require(path.resolve(__dirname, '..'))[fn];
  if (name === 'JSON.parse') return JSON.parse;
  if (EXTRAS[fn] && EXTRAS[fn][name]) return EXTRAS[fn][name]();
  return peers[name][fn]();
}

module.exports = { NAMES, extrasFor, load };
