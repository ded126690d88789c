'use strict';
// The reader's scanning loops look at a block of bytes at a time (16 with
// SSE2 or NEON, 8 in a 64-bit word with the scalar path) and at the last
// bytes of the text one by one. Each case here puts the byte that matters
// at every offset from 0 to 40 of its run, so it falls on every position of
// a block, on block edges and in the tail, once with the document ending
// right after the run and once with whitespace after the root, and checks
// the tree or message of both dump programs (vector and scalar) and the
// message through the module.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseXbrl } = require('..');
const { buildDumpTool, dumpAll } = require('../fuzz/lib/dump_tool');

const OFFSETS = Array.from({ length: 41 }, (_, k) => k);
const x = (n) => 'x'.repeat(n);
const q = JSON.stringify;
const tree = (...lines) => lines.join('\n') + '\n';
const E = (depth, name, ns = '') => `E ${depth} ${q(name)} ${q(ns)}`;
const T = (depth, text) => `T ${depth} ${q(text)}`;
const A = (depth, name, value, ns = '') => `A ${depth} ${q(name)} ${q(ns)} ${q(value)}`;
const error = (message) => ({ error: message });

// [name, k => [xml, expected tree or error], the text ends inside the run]
const FAMILIES = [
  ['text: a non-ASCII character', (k) => [`<a>${x(k)}é${x(3)}</a>`, tree(E(0, 'a'), T(1, `${x(k)}é${x(3)}`))]],
  ['text: a four-byte character', (k) => [`<a>${x(k)}😀</a>`, tree(E(0, 'a'), T(1, `${x(k)}😀`))]],
  ['text: a control character', (k) => [`<a>${x(k)}\x01</a>`, error(`a non-XML character 'U+0001' found at 1:${k + 4}`)]],
  ['text: a byte that is not UTF-8', (k) => [Buffer.from(`<a>${x(k)}\xff</a>`, 'latin1'), error(`a non-XML character '\\xFF' found at 1:${k + 4}`)]],
  ['text: TAB and LF pass', (k) => [`<a>${x(k)}\t\n${x(2)}</a>`, tree(E(0, 'a'), T(1, `${x(k)}\t\n${x(2)}`))]],
  ['text: CR LF and a lone CR', (k) => [`<a>${x(k)}\r\ny\rz</a>`, tree(E(0, 'a'), T(1, `${x(k)}\ny\nz`))]],
  ['text: a CR as the last byte of the run', (k) => [`<a>${x(k)}\r</a>`, tree(E(0, 'a'), T(1, `${x(k)}\n`))]],
  ['text: a reference', (k) => [`<a>${x(k)}&amp;z</a>`, tree(E(0, 'a'), T(1, `${x(k)}&z`))]],
  ['text: ]] without >', (k) => [`<a>${x(k)}]]x]</a>`, tree(E(0, 'a'), T(1, `${x(k)}]]x]`))]],
  ['text: ]]>', (k) => [`<a>${x(k)}]]></a>`, error(`']]>' at 1:${k + 4} is not allowed inside a character data`)]],
  ['text: the text ends inside the root', (k) => [`<a>${x(k)}`, error('the root node was opened but never closed')], true],
  ['text: the text ends inside a reference', (k) => [`<a>${x(k)}&am`, error('unexpected end of stream')], true],
  ['value: the other quote', (k) => [`<a v="${x(k)}'"/>`, tree(E(0, 'a'), A(0, 'v', `${x(k)}'`))]],
  ['value: single quotes', (k) => [`<a v='${x(k)}"'/>`, tree(E(0, 'a'), A(0, 'v', `${x(k)}"`))]],
  ['value: TAB, CR LF and LF become spaces', (k) => [`<a v="${x(k)}\t\r\n\ny"/>`, tree(E(0, 'a'), A(0, 'v', `${x(k)}   y`))]],
  ['value: a reference', (k) => [`<a v="${x(k)}&lt;"/>`, tree(E(0, 'a'), A(0, 'v', `${x(k)}<`))]],
  ['value: a non-ASCII character', (k) => [`<a v="${x(k)}中"/>`, tree(E(0, 'a'), A(0, 'v', `${x(k)}中`))]],
  ['value: an unescaped <', (k) => [`<a v="${x(k)}<"/>`, error(`unescaped '<' found at 1:${k + 7}`)]],
  ['value: a control character', (k) => [`<a v="${x(k)}\x1f"/>`, error(`a non-XML character 'U+001F' found at 1:${k + 7}`)]],
  ['value: the text ends inside it', (k) => [`<a v="${x(k)}`, error('unexpected end of stream')], true],
  ['name: an element name', (k) => [`<a${x(k)}>t</a${x(k)}>`, tree(E(0, `a${x(k)}`), T(1, 't'))]],
  ['name: a prefixed name', (k) => {
    const n = `p${x(k)}:b${x(k)}`;
    return [`<${n} xmlns:p${x(k)}="u">t</${n}>`, tree(E(0, n, 'u'), `N 0 ${q(`p${x(k)}`)} "u"`, T(1, 't'))];
  }],
  ['name: a non-ASCII name character', (k) => [`<a${x(k)}é/>`, tree(E(0, `a${x(k)}é`))]],
  ['name: an attribute name', (k) => [`<a b${x(k)}="1" c${x(k)}="2"/>`, tree(E(0, 'a'), A(0, `b${x(k)}`, '1'), A(0, `c${x(k)}`, '2'))]],
  ['name: a duplicate attribute', (k) => [`<a b${x(k)}="1" b${x(k)}="2"/>`, error(`attribute 'b${x(k)}' at 1:${k + 10} is already defined`)]],
  ['name: an end tag differing in its last byte', (k) => [`<a${x(k)}></a${x(k)}z>`, error(`expected 'a${x(k)}' tag, not 'a${x(k)}z' at 1:${k + 6}`)]],
  ['name: an end tag one byte short', (k) => [`<a${x(k)}y></a${x(k)}>`, error(`expected 'a${x(k)}y' tag, not 'a${x(k)}' at 1:${k + 7}`)]],
  ['comment: a single dash', (k) => [`<a><!--${x(k)}-y--></a>`, tree(E(0, 'a'), `C 1 ${q(`${x(k)}-y`)}`)]],
  ['comment: --', (k) => [`<a><!--${x(k)}--y--></a>`, error(`comment at 1:${k + 8} contains '--'`)]],
  ['processing instruction: ? without >', (k) => [`<a><?p ${x(k)}?y?></a>`, tree(E(0, 'a'), `P 1 "p" ${q(`${x(k)}?y`)}`)]],
  ['CDATA: ] and ]] inside', (k) => [`<a><![CDATA[${x(k)}]]]x]]></a>`, tree(E(0, 'a'), T(1, `${x(k)}]]]x`))]],
  ['CDATA: a CR LF', (k) => [`<a><![CDATA[${x(k)}\r\n]]></a>`, tree(E(0, 'a'), T(1, `${x(k)}\n`))]],
  ['indentation: spaces, TABs and LFs', (k) => {
    const ws = ' \t\n'.repeat(k).slice(0, k);
    return [`<a>${ws}<b/>${ws}y</a>`, tree(E(0, 'a'), ...(k ? [T(1, ws)] : []), E(1, 'b'), T(1, `${ws}y`))];
  }],
];

// Every case twice (unless the text ends inside the run): ending at the end
// of the text, and followed by whitespace so that the run lies in whole
// blocks.
const CASES = FAMILIES.flatMap(([family, make, endsInside]) =>
  OFFSETS.flatMap((k) => {
    const [xml, want] = make(k);
    return (endsInside ? [''] : ['', ' \n'.repeat(20)]).map((after) => ({
      family,
      k,
      padded: after !== '',
      xml: Buffer.isBuffer(xml) ? Buffer.concat([xml, Buffer.from(after)]) : xml + after,
      want,
    }));
  }),
);

function moduleMessage(xml) {
  try {
    parseXbrl(xml);
  } catch (e) {
    return e.message;
  }
  return undefined;
}

test('every byte that stops a scan, at every offset of a block', () => {
  buildDumpTool();
  buildDumpTool({ scalar: true });
  const vector = dumpAll(CASES.map((c) => c.xml));
  const scalar = dumpAll(CASES.map((c) => c.xml), { scalar: true });
  return Promise.all(
    FAMILIES.map(([family]) =>
      test(family, () => {
        const failed = [];
        CASES.forEach((c, i) => {
          if (c.family !== family) return;
          const want = c.want.error ? `ERROR ${c.want.error}\n` : c.want;
          const got = { vector: vector[i], scalar: scalar[i] };
          // Text that is valid UTF-8 also goes through the module, whose
          // reader gives the same message (or, for a well-formed
          // document, the XBRL reader's own).
          if (c.want.error && typeof c.xml === 'string') got.module = `ERROR ${moduleMessage(c.xml)}\n`;
          for (const [path, out] of Object.entries(got)) {
            if (out !== want) failed.push(`offset ${c.k}${c.padded ? ' + whitespace' : ''}, ${path}: ${JSON.stringify(out)}`);
          }
        });
        assert.deepEqual(failed, []);
      }),
    ),
  );
});
