'use strict';
// A small event-driven builder over saxes: every open element gets a frame
// that decides what its children mean, so the result objects are built
// straight from the parser's events, without a document tree.
const { SaxesParser } = require('saxes');

const localName = (n) => {
  const i = n.indexOf(':');
  return i < 0 ? n : n.slice(i + 1);
};

// Feeds the document to saxes. root.open(name, attributes, rawName) is asked
// for the root element's frame.
function run(xml, root) {
  const parser = new SaxesParser();
  const stack = [];
  let top = { open: (name, attrs, raw) => root.open(name, attrs, raw) };
  let noChild = true;
  parser.on('opentag', (tag) => {
    const next = top === null ? null : top.open(localName(tag.name), tag.attributes, tag.name);
    stack.push(top);
    top = next;
    noChild = true;
  });
  parser.on('text', (t) => {
    if (noChild && top !== null && top.text !== undefined) top.text(t);
    noChild = false;
  });
  parser.on('cdata', (t) => {
    if (top !== null && top.text !== undefined) top.text(t, !noChild);
    noChild = false;
  });
  parser.on('closetag', () => {
    const done = top;
    top = stack.pop();
    noChild = false;
    if (done !== null && done.close !== undefined) done.close();
  });
  parser.write(xml).close();
}

// The frame of an element whose first text node is kept: set(null) when it
// has none, set(text) when it has.
class Leaf {
  constructor(set) {
    this.set = set;
    this.value = null;
  }
  open() {
    return null;
  }
  text(t) {
    this.value = t;
  }
  close() {
    this.set(this.value);
  }
}

// A record whose known children are collected into slots, first occurrence
// winning (or every occurrence, for lists); build() makes the final object
// in property order when the element closes.
class Record {
  constructor(schema, attrs, done) {
    this.schema = schema;
    this.attrs = attrs;
    this.done = done;
    this.slots = schema.empty();
  }
  open(name, attrs) {
    const field = this.schema.fields[name];
    if (field === undefined) return null;
    const slots = this.slots;
    if (field.many) return field.frame(attrs, (v) => slots[name].push(v));
    if (name in slots) return null;
    slots[name] = null;
    return field.frame(attrs, (v) => {
      slots[name] = v;
    });
  }
  close() {
    this.done(this.schema.build(this.slots, this.attrs));
  }
}

const leaf = { frame: (attrs, set) => new Leaf(set) };
const many = (kind) => ({ many: true, frame: kind.frame });
const record = (schema) => ({ frame: (attrs, set) => new Record(schema, attrs, set) });
// A schema: field kinds by local name, and the builder of the object.
function schema(fields, build) {
  const lists = Object.keys(fields).filter((k) => fields[k].many);
  const empty = () => {
    const s = {};
    for (const k of lists) s[k] = [];
    return s;
  };
  return { fields, build, empty };
}

module.exports = { run, localName, Leaf, Record, leaf, many, record, schema };
