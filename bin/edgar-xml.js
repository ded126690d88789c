#!/usr/bin/env node
'use strict';
// edgar-xml FILE | -   prints the parsed filing as JSON.
const fs = require('node:fs');
const edgar = require('..');

// The kind of a filing, from the local name of its root element.
function kindOf(xml) {
  const body = xml.replace(/<\?[\s\S]*?\?>|<!--[\s\S]*?-->/g, '');
  const m = /<(?:[\w.-]+:)?([\w.-]+)/.exec(body);
  const root = m ? m[1] : '';
  if (root === 'informationTable') return 'parseForm13FTable';
  if (root === 'ownershipDocument') return 'parseOwnershipForm';
  if (root === 'xbrl') return 'parseXbrl';
  if (root === 'edgarSubmission') return /<(?:[\w.-]+:)?infoTable[\s>]/.test(body) ? 'parseForm13FTable' : 'parseForm13F';
  return 'parseForm13FTable';
}

const file = process.argv[2];
if (!file || process.argv.length > 3) {
  process.stderr.write('usage: edgar-xml FILE | -\n');
  process.exit(2);
}
try {
  const xml = fs.readFileSync(file === '-' ? 0 : file, 'utf8');
  const result = edgar[kindOf(xml)](xml);
  process.stdout.write(JSON.stringify(result, null, process.stdout.isTTY ? 2 : 0) + '\n');
} catch (err) {
  process.stderr.write(`${file}: ${err.code ? err.code + ': ' : ''}${err.message}\n`);
  process.exit(1);
}
