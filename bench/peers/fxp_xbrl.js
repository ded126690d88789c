'use strict';
// fast-xml-parser plus mapping code for XBRL instances. Facts are told apart
// by their contextRef attribute and must keep document order across element
// names, so the parser runs in its order-preserving mode.
const { XMLParser } = require('fast-xml-parser');
const { typedValue, nameAfterPrefix } = require('./values');

const parser = new XMLParser({
  ignoreAttributes: false,
  attributeNamePrefix: '',
  preserveOrder: true,
  parseTagValue: false,
  parseAttributeValue: false,
});

const tagOf = (node) => {
  for (const k in node) if (k !== ':@') return k;
  return undefined;
};
const localName = (tag) => tag.slice(tag.indexOf(':') + 1);
const kids = (node) => node[tagOf(node)];
const attrs = (node) => node[':@'] || {};
const child = (node, name) => {
  for (const c of kids(node)) {
    const t = tagOf(c);
    if (t !== '#text' && localName(t) === name) return c;
  }
  return undefined;
};
const textOf = (node) => {
  const k = node && kids(node);
  return k && k.length > 0 && k[0]['#text'] !== undefined ? String(k[0]['#text']) : undefined;
};

function context(node) {
  const entity = child(node, 'entity');
  const period = child(node, 'period');
  if (entity === undefined || period === undefined) return undefined;
  const id = child(entity, 'identifier');
  const segments = [];
  for (const s of kids(entity)) {
    if (localName(tagOf(s)) !== 'segment') continue;
    for (const m of kids(s)) {
      if (tagOf(m) !== 'xbrldi:explicitMember') continue;
      segments.push({ dimension: nameAfterPrefix(attrs(m).dimension || ''), member: nameAfterPrefix(textOf(m) || '') });
    }
  }
  const p = {};
  for (const k of ['instant', 'startDate', 'endDate']) {
    const t = textOf(child(period, k));
    if (t !== undefined && t !== '') p[k] = t;
  }
  return { entity: (id && textOf(id)) || '', segments, period: p };
}

function unitMeasure(node) {
  const measure = (n) => (n && textOf(n)) || '';
  const d = child(node, 'divide');
  if (d) {
    const num = child(d, 'unitNumerator');
    const den = child(d, 'unitDenominator');
    return `${measure(num && child(num, 'measure'))}/${measure(den && child(den, 'measure'))}`;
  }
  return measure(child(node, 'measure'));
}

// Every fact gets a context object of its own, as in the module's result.
const copyContext = (c) => ({ entity: c.entity, segments: c.segments.map((s) => ({ dimension: s.dimension, member: s.member })),
  period: { ...c.period } });

function parseXbrl(xml) {
  const doc = parser.parse(xml);
  const root = doc.find((n) => tagOf(n)[0] !== '?');
  const children = kids(root);
  const units = new Map();
  const contexts = new Map();
  for (const c of children) {
    const t = tagOf(c);
    if (t === '#text') continue;
    const name = localName(t);
    if (name === 'unit') units.set(attrs(c).id || '', unitMeasure(c));
    else if (name === 'context') {
      const ctx = context(c);
      if (ctx) contexts.set(attrs(c).id, ctx);
    }
  }
  const facts = [];
  for (const c of children) {
    const a = c[':@'];
    if (a === undefined || a.contextRef === undefined) continue;
    const ctx = contexts.get(a.contextRef);
    if (ctx === undefined) continue;
    const f = { context: copyContext(ctx), concept: localName(tagOf(c)), value: typedValue(textOf(c) || '') };
    if (a.decimals !== undefined) f.decimals = a.decimals;
    if (a.unitRef !== undefined && units.has(a.unitRef)) f.unit = units.get(a.unitRef);
    facts.push(f);
  }
  return { facts };
}

module.exports = { parseXbrl };
