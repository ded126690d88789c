'use strict';
// A small seeded generator (mulberry32), so that every run writes the same
// documents byte for byte.

function random(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  const pick = (list) => list[Math.floor(next() * list.length)];
  const chance = (p) => next() < p;
  const digits = (n) => {
    let out = '';
    for (let i = 0; i < n; i++) out += String.fromCharCode(48 + int(0, 9));
    return out;
  };
  const letters = (n) => {
    let out = '';
    for (let i = 0; i < n; i++) out += String.fromCharCode(65 + int(0, 25));
    return out;
  };
  return { next, int, pick, chance, digits, letters };
}

// Issuer names as filers write them: upper case, some with an escaped
// ampersand, a few with letters outside ASCII.
const WORDS = ['APPLE', 'MICRO', 'GLOBAL', 'HOLDINGS', 'ENERGY', 'PACIFIC', 'FIRST', 'NATIONAL', 'CAPITAL',
  'SYSTEMS', 'THERAPEUTICS', 'BANCORP', 'REALTY', 'TRUST', 'MATERIALS', 'NETWORKS', 'PHARMA', 'UNITED',
  'AMERICAN', 'INTERNATIONAL', 'DIGITAL', 'RESOURCES', 'INDUSTRIES', 'SOLUTIONS', 'MEDICAL', 'FOODS'];
const SUFFIXES = ['INC', 'CORP', 'CO', 'LTD', 'PLC', 'N V', 'SA', 'GROUP INC', 'HLDGS INC'];
const ACCENTED = ['NESTL\u00c9', 'SOCI\u00c9T\u00c9', 'M\u00dcNCHENER', 'S\u00c3O PAULO', 'ZUR\u00cdCH'];

function companyName(r) {
  if (r.chance(0.01)) return `${r.pick(ACCENTED)} ${r.pick(SUFFIXES)}`;
  const first = r.pick(WORDS);
  if (r.chance(0.05)) return `${first} &amp; ${r.pick(WORDS)} ${r.pick(SUFFIXES)}`;
  return `${first} ${r.pick(WORDS)} ${r.pick(SUFFIXES)}`;
}

const escapeXml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

module.exports = { random, companyName, escapeXml };
