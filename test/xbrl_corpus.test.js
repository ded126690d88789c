'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { parseXbrl } = require('..');

const dir = path.resolve(__dirname, '../../shared/corpus/xbrl');
const files = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith('.xml')) : [];

const localName = (qname) => qname.slice(qname.indexOf(':') + 1);
const attr = (attrs, name) => {
  const m = new RegExp(`(?:^|\\s)${name}\\s*=\\s*(?:"([^"]*)"|'([^']*)')`).exec(attrs);
  return m ? (m[1] ?? m[2]) : undefined;
};

// An independent count of the facts: a flat scan of the tags that follows
// the nesting depth, remembers the root's children with their attributes
// and the local names of their own children, and then keeps those whose
// contextRef names a context with an entity and a period.
function expectedFacts(xml) {
  const body = xml.replace(/<!--[\s\S]*?-->|<\?[\s\S]*?\?>|<!\[CDATA\[[\s\S]*?\]\]>/g, '');
  const tag = /<(\/?)([^\s/>]+)((?:\s+[^\s=/>]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>/g;
  const top = [];
  let depth = 0;
  for (let m; (m = tag.exec(body)) !== null; ) {
    const [, close, name, attrs, selfClosing] = m;
    if (close) {
      depth--;
      continue;
    }
    if (depth === 1) top.push({ name: localName(name), attrs, children: new Set() });
    else if (depth === 2) top[top.length - 1].children.add(localName(name));
    if (!selfClosing) depth++;
  }
  assert.equal(depth, 0, 'unbalanced scan');
  const usable = new Set();
  for (const e of top) {
    const id = attr(e.attrs, 'id');
    if (e.name === 'context' && id !== undefined && e.children.has('entity') && e.children.has('period')) usable.add(id);
  }
  return top.filter((e) => usable.has(attr(e.attrs, 'contextRef'))).map((e) => e.name);
}

test('real XBRL instances parse and yield one fact per usable root child', { skip: files.length === 0 && 'corpus not present' }, () => {
  for (const f of files) {
    const xml = fs.readFileSync(path.join(dir, f), 'utf8');
    const { facts } = parseXbrl(xml);
    const concepts = expectedFacts(xml);
    assert.ok(concepts.length > 0, `${f}: the scan found no facts`);
    assert.equal(facts.length, concepts.length, f);
    assert.deepEqual(facts.map((x) => x.concept), concepts, f);
    for (const x of facts) {
      assert.equal(typeof x.context, 'object', f);
      assert.equal(typeof x.context.entity, 'string', f);
      assert.ok(Array.isArray(x.context.segments), f);
      assert.equal(typeof x.context.period, 'object', f);
      assert.ok(x.concept.length > 0, f);
      assert.ok(['string', 'number', 'boolean'].includes(typeof x.value), f);
    }
  }
});
