'use strict';
// EDGAR_XML_ADDON names another build of the addon to load: the tests run
// against the cross-built arm64 addon and the sanitizer build this way.
const path = require('node:path');

const addon = process.env.EDGAR_XML_ADDON;
module.exports = require(addon ? path.resolve(addon) : './build/Release/edgar_xml.node');
