'use strict';
// saxes building the facts of an XBRL instance straight from its events.
// Contexts and units may follow the facts that cite them, so facts are
// resolved when the document ends.
const { run, Record, Leaf, leaf, many, record, schema } = require('./saxes_engine');
const { typedValue, nameAfterPrefix } = require('./values');

// Only explicitMember elements written with the xbrldi prefix count.
const member = { many: true, frame: (attrs, add, raw) => new Leaf((text) => add({ raw, dimension: attrs.dimension, text })) };
class Segment extends Record {
  open(name, attrs, raw) {
    if (name !== 'explicitMember') return null;
    return raw === 'xbrldi:explicitMember' ? new Leaf((text) => this.slots.members.push({ dimension: nameAfterPrefix(attrs.dimension || ''),
      member: nameAfterPrefix(text || '') })) : null;
  }
}
const segmentSchema = schema({ members: member }, (s) => s.members);
const segment = { many: true, frame: (attrs, add) => new Segment(segmentSchema, attrs, add) };
const entity = record(schema({ identifier: leaf, segment }, (s) => s));
const period = record(schema({ instant: leaf, startDate: leaf, endDate: leaf }, (s) => {
  const p = {};
  if (s.instant) p.instant = s.instant;
  if (s.startDate) p.startDate = s.startDate;
  if (s.endDate) p.endDate = s.endDate;
  return p;
}));
const contextSchema = schema({ entity, period }, (s) => (s.entity && s.period ? {
  entity: s.entity.identifier || '',
  segments: [].concat(...s.entity.segment),
  period: s.period,
} : undefined));
const measure = record(schema({ measure: leaf }, (s) => s.measure || ''));
const divide = record(schema({ unitNumerator: measure, unitDenominator: measure }, (s) => `${s.unitNumerator || ''}/${s.unitDenominator || ''}`));
const unitSchema = schema({ measure: leaf, divide }, (s) => (s.divide !== undefined ? s.divide : s.measure || ''));

const copyContext = (c) => ({ entity: c.entity, segments: c.segments.map((s) => ({ dimension: s.dimension, member: s.member })),
  period: { ...c.period } });

function parseXbrl(xml) {
  const contexts = new Map();
  const units = new Map();
  const pending = [];
  const rootFrame = {
    open(name, attrs) {
      if (name === 'context') return new Record(contextSchema, attrs, (c) => c && contexts.set(attrs.id, c));
      if (name === 'unit') return new Record(unitSchema, attrs, (u) => units.set(attrs.id || '', u));
      if (attrs.contextRef === undefined) return null;
      return new Leaf((text) => pending.push({ name, attrs, text }));
    },
  };
  run(xml, { open: () => rootFrame });
  const facts = [];
  for (const p of pending) {
    const ctx = contexts.get(p.attrs.contextRef);
    if (ctx === undefined) continue;
    const f = { context: copyContext(ctx), concept: p.name, value: typedValue(p.text || '') };
    if (p.attrs.decimals !== undefined) f.decimals = p.attrs.decimals;
    if (p.attrs.unitRef !== undefined && units.has(p.attrs.unitRef)) f.unit = units.get(p.attrs.unitRef);
    facts.push(f);
  }
  return { facts };
}

module.exports = { parseXbrl };
