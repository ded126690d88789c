'use strict';
// EDGAR_XML_ADDON names another build of the addon to load, such as the
// cross-built one that the arm64 tests run.
const path = require('node:path');

const addon = process.env.EDGAR_XML_ADDON;
module.exports = require(addon ? path.resolve(addon) : './build/Release/edgar_xml.node');
