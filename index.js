'use strict';
// Loads the addon: build/Release when it was built from source (a clone, or
// an install that found no prebuilt binary for this platform), else the
// matching one under prebuilds/. EDGAR_XML_ADDON names another build to load
// instead: the tests run against the cross-built arm64 addon and the
// sanitizer build this way.
const path = require('node:path');

const addon = process.env.EDGAR_XML_ADDON;
module.exports = require(addon ? path.resolve(addon) : require('node-gyp-build').resolve(__dirname));
