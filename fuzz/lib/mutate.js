'use strict';
// Seeded mutations of XML documents for the differential check.

// mulberry32: small, fast, and the same sequence on every platform.
function rng(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Things worth dropping into a document: markup fragments, references of
// every kind (good and bad), namespace declarations, characters that are
// and are not allowed, and multi-byte letters.
const TOKENS = [
  '<', '>', '&', '"', "'", '=', '/', '/>', ']]>', ']]', '--', '?>', '<!--', '-->', '<![CDATA[', ']]>',
  '&amp;', '&lt;', '&gt;', '&quot;', '&apos;', '&#65;', '&#x41;', '&#x1F600;', '&#0;', '&#xD800;', '&#x110000;',
  '&#;', '&#x;', '&#12a;', '&foo;', '&amp', '&#38;#38;', '& ', '&:a;',
  '<![CDATA[x<y&z]]>', '<![CDATA[]]>', '<!--c-->', '<!---->', '<!-- a -- b -->', '<?pi data?>', '<?pi?>', '<?xml version="1.0"?>',
  '<?XmL x?>', '<?a:b x?>', '<!DOCTYPE a>', '<!ELEMENT a ANY>',
  ' xmlns:q="urn:q"', ' q:x="1"', ' zz:x="1"', ' xmlns="urn:d"', ' xmlns=""', ' xmlns:q=""', ' xmlns:xml="urn:x"',
  ' xmlns:xmlns="urn:x"', ' xml:lang="en"', ' a="1"', ' a="<"', " b='2'", ' c="\t\n"',
  '<q:e/>', '<zz:e/>', '<e/>', '<é/>', '<中文/>', '<:a/>', '<a:/>', '<a:b:c/>', '<1a/>', '</e>', '</x>',
  '\r\n', '\r', '\n', '\t', ' ', '\u0001', '\u0008', '\u001f', '\u007f', '\u0085', '\ufffe', '\uffff', '\ufeff',
  'é', 'ñ', '中', '文', '😀', '\u00b7', '\u0300', '\u203f', 'x',
];

function pick(r, list) {
  return list[Math.floor(r() * list.length)];
}

function mutateOnce(r, cps) {
  const n = cps.length;
  const at = Math.floor(r() * (n + 1));
  switch (Math.floor(r() * 9)) {
    case 0:
    case 1:
    case 2: // insert a token
      cps.splice(at, 0, ...Array.from(pick(r, TOKENS)));
      break;
    case 3: // delete a short range
      cps.splice(at, 1 + Math.floor(r() * 8));
      break;
    case 4: // truncate
      cps.length = at;
      break;
    case 5: { // copy a short range elsewhere
      const from = Math.floor(r() * (n + 1));
      const piece = cps.slice(from, from + 1 + Math.floor(r() * 40));
      cps.splice(at, 0, ...piece);
      break;
    }
    case 6: // replace one character
      if (at < n) cps[at] = Array.from(pick(r, TOKENS))[0];
      break;
    default:
      return structural(r, cps);
  }
  return cps;
}

// Mutations that know a little about the markup: duplicate an attribute,
// rename an end tag, swap a prefix for an undeclared one.
function structural(r, cps) {
  const s = cps.join('');
  const kind = Math.floor(r() * 3);
  const re = [/\s[\w:.-]+\s*=\s*"[^"<]*"/g, /<\/[\w:.-]+/g, /<[\w.-]+:/g][kind];
  const matches = [...s.matchAll(re)];
  if (matches.length === 0) return cps;
  const m = pick(r, matches);
  const i = m.index;
  let out;
  if (kind === 0) out = s.slice(0, i + m[0].length) + m[0] + s.slice(i + m[0].length);
  else if (kind === 1) out = `${s.slice(0, i)}</mismatched${s.slice(i + m[0].length)}`;
  else out = `${s.slice(0, i)}<undeclared:${s.slice(i + m[0].length)}`;
  return Array.from(out);
}

// 0 to 3 mutations of one seed document.
function mutate(r, text) {
  let cps = Array.from(text);
  const times = Math.floor(r() * 4);
  for (let i = 0; i < times; i++) cps = mutateOnce(r, cps);
  return cps.join('');
}

module.exports = { rng, mutate, pick };
