'use strict';
// The tree that saxes (a strict XML 1.0 and namespaces parser) sees, in the
// line format of fuzz/xml_dump.cpp, built by this reader's tree rules:
// character data, references and CDATA sections merge into one text node;
// comments and processing instructions end a run; no text outside the root
// element; a run holding a CDATA section is a text node even when empty.
const { SaxesParser } = require('saxes');

const XMLNS = 'http://www.w3.org/2000/xmlns/';
const J = JSON.stringify;

function saxesDump(text) {
  const parser = new SaxesParser({ xmlns: true, position: false });
  const out = [];
  let depth = 0;
  let run = '';
  let cdata = false;
  let doctype = false;
  let error = null;
  const flush = () => {
    if (depth > 0 && (run !== '' || cdata)) out.push(`T ${depth} ${J(run)}`);
    run = '';
    cdata = false;
  };
  parser.on('text', (t) => {
    if (depth > 0) run += t;
  });
  parser.on('cdata', (t) => {
    run += t;
    cdata = true;
  });
  parser.on('comment', (c) => {
    flush();
    out.push(`C ${depth} ${J(c)}`);
  });
  parser.on('processinginstruction', ({ target, body }) => {
    flush();
    out.push(`P ${depth} ${J(target)} ${J(body)}`);
  });
  parser.on('doctype', () => {
    doctype = true;
  });
  parser.on('opentag', (tag) => {
    flush();
    out.push(`E ${depth} ${J(tag.name)} ${J(tag.uri || '')}`);
    const attrs = Object.values(tag.attributes);
    for (const a of attrs) {
      if (a.uri === XMLNS) out.push(`N ${depth} ${J(a.name === 'xmlns' ? '' : a.local)} ${J(a.value)}`);
    }
    for (const a of attrs) {
      if (a.uri !== XMLNS) out.push(`A ${depth} ${J(a.name)} ${J(a.uri || '')} ${J(a.value)}`);
    }
    depth++;
  });
  parser.on('closetag', () => {
    flush();
    depth--;
  });
  parser.on('error', (e) => {
    throw e;
  });
  try {
    parser.write(text).close();
  } catch (e) {
    error = e;
  }
  return { error, doctype, dump: out.map((l) => `${l}\n`).join('') };
}

module.exports = { saxesDump };
