'use strict';
// parseXbrlInstance against parseXbrl on the real instances: every fact
// that parseXbrl returns appears, in the same order, with the same concept,
// context, value, decimals and unit once its references are looked up.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { parseXbrl } = require('..');
const { parseXbrlInstance } = require('../xbrl');

const dir = path.resolve(__dirname, '../../shared/corpus/xbrl');
const files = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith('.xml')).sort() : [];

const afterPrefix = (qname) => qname.split(':')[1] ?? '';

// A normalised fact in the form parseXbrl gives it: the context copied in,
// explicit segment members as local names, the unit as one measure text.
function asParseXbrlFact(doc, f) {
  const c = doc.contexts[f.contextRef];
  const out = {
    context: {
      entity: c.entity.identifier,
      segments: c.dimensions
        .filter((d) => d.kind === 'explicit' && d.container === 'segment')
        .map((d) => ({ dimension: afterPrefix(d.dimension), member: afterPrefix(d.member) })),
      period: Object.fromEntries(['instant', 'startDate', 'endDate'].filter((k) => k in c.period).map((k) => [k, c.period[k]])),
    },
    concept: f.concept,
    value: f.value,
  };
  if (f.decimals !== undefined) out.decimals = f.decimals;
  const u = f.unitRef === undefined ? undefined : doc.units[f.unitRef];
  if (u) out.unit = u.measures ? (u.measures[0] ?? '') : `${u.numerator[0] ?? ''}/${u.denominator[0] ?? ''}`;
  return out;
}

// parseXbrl keeps period and identifier texts untrimmed; this reader trims
// them, as it trims every value it reads.
function trimmed(fact) {
  const { context } = fact;
  const period = Object.fromEntries(Object.entries(context.period).map(([k, v]) => [k, v.trim()]));
  return { ...fact, context: { ...context, entity: context.entity.trim(), period } };
}

test('every fact of every real instance matches parseXbrl', { skip: files.length === 0 && 'corpus not present' }, async (t) => {
  for (const file of files) {
    await t.test(file, () => {
      const xml = fs.readFileSync(path.join(dir, file), 'utf8');
      const expected = parseXbrl(xml).facts;
      const doc = parseXbrlInstance(xml);
      const comparable = doc.facts.filter((f) => f.tuple === undefined && doc.contexts[f.contextRef] !== undefined);
      assert.ok(expected.length > 0);
      assert.equal(comparable.length, expected.length);
      comparable.forEach((f, i) => assert.deepEqual(asParseXbrlFact(doc, f), trimmed(expected[i]), `fact ${i}`));
      // The lexical text is what the typed value was made from.
      for (const f of doc.facts) assert.equal(f.text, f.text.trim());
    });
  }
});
