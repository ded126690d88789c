#!/usr/bin/env node
'use strict';
// npm's install step. An installed package uses the prebuilt addon under
// prebuilds/ when one fits this platform and loads, and compiles nothing.
// Otherwise (Android, musl, another processor, a load failure) and always in
// a git checkout, whose sources may have changed, or with
// --build-from-source, the addon is built from source by build.js.
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..');
const checkout = fs.existsSync(path.join(root, '.git'));

function loadablePrebuild() {
  if (checkout || process.env.npm_config_build_from_source === 'true') return null;
  try {
    const file = require('node-gyp-build').resolve(root);
    if (!file.startsWith(path.join(root, 'prebuilds') + path.sep)) return null;
    require(file);
    return file;
  } catch {
    return null;
  }
}

const prebuild = loadablePrebuild();
if (prebuild) {
  console.log(`edgar-xml: using the prebuilt addon ${path.relative(root, prebuild)}`);
} else {
  // Outside a git checkout nobody can fix a new compiler's warnings.
  if (!checkout) {
    process.env.GYP_DEFINES = `${process.env.GYP_DEFINES || ''} edgar_werror=0`.trim();
  }
  require('./build.js');
}
