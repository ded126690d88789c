'use strict';
// An RFC 4180 reader for checking the command line's CSV output: every row
// ends with CRLF, a bare line feed outside quotes is a fault.
const assert = require('node:assert/strict');

function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = '';
  let i = 0;
  let quoted = false;
  while (i < text.length) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; i += 2; continue; }
      if (c === '"') { quoted = false; i += 1; continue; }
      field += c; i += 1; continue;
    }
    if (c === '"') { quoted = true; i += 1; continue; }
    if (c === ',') { row.push(field); field = ''; i += 1; continue; }
    if (c === '\r' && text[i + 1] === '\n') { row.push(field); rows.push(row); row = []; field = ''; i += 2; continue; }
    assert.notEqual(c, '\n', 'a bare line feed outside quotes');
    field += c; i += 1;
  }
  assert.equal(field, '', 'the last row ends with CRLF');
  assert.equal(row.length, 0);
  return rows;
}

module.exports = { parseCsv };
