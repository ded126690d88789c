'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const edgar = require('..');

const NAMES = ['parseForm13F', 'parseForm13FTable', 'parseOwnershipForm', 'parseXbrl'];

test('exports exactly the four functions, in order, each named after its key', () => {
  assert.deepEqual(Object.keys(edgar), NAMES);
  for (const name of NAMES) {
    assert.equal(typeof edgar[name], 'function');
    assert.equal(edgar[name].name, name);
  }
});

test('a non-string argument throws StringExpected with a description of the value', () => {
  function f() {}
  const cases = [
    [[], 'Undefined'],
    [[undefined], 'Undefined'],
    [[null], 'Null'],
    [[Symbol('s')], 'Symbol'],
    [[42], '42'],
    [[1.5], '1.5'],
    [[true], 'true'],
    [[{ a: 1 }], 'Object {"a":1}'],
    [[[1, 'x']], 'Object [1,"x"]'],
    [[f], 'function f(..) '],
    [[() => {}], 'function anonymous(..) '],
    [[10n], 'Unknown'],
  ];
  for (const name of NAMES) {
    for (const [args, description] of cases) {
      assert.throws(
        () => edgar[name](...args),
        (err) => {
          assert.ok(err instanceof Error);
          assert.equal(err.code, 'StringExpected');
          assert.ok(
            err.message.startsWith(`Failed to convert JavaScript value \`${description}\` `),
            `${name}(${String(description)}): ${err.message}`,
          );
          assert.match(err.message, /string/);
          return true;
        },
      );
    }
  }
});

test('an exception thrown while describing the argument is rethrown unchanged', () => {
  const cyclic = {};
  cyclic.self = cyclic;
  let thrown;
  try {
    JSON.stringify(cyclic);
  } catch (err) {
    thrown = err;
  }
  for (const name of NAMES) {
    assert.throws(() => edgar[name](cyclic), (err) => err instanceof TypeError && err.message === thrown.message && err.code === undefined);
  }
  const sentinel = new Error('from toJSON');
  assert.throws(() => edgar.parseXbrl({ toJSON() { throw sentinel; } }), (err) => err === sentinel);
});

test('XML failures: GenericFailure, prefixed only by parseForm13FTable', () => {
  const cases = [
    ['', 'the document does not have a root node'],
    ['<a>', 'the root node was opened but never closed'],
    ['<!DOCTYPE a><a/>', 'XML with DTD detected'],
  ];
  for (const [xml, message] of cases) {
    for (const name of NAMES) {
      const expected = name === 'parseForm13FTable' ? `Failed to parse Form 13F table: ${message}` : message;
      assert.throws(() => edgar[name](xml), { code: 'GenericFailure', message: expected });
    }
  }
});

test('extra arguments are ignored and no state carries over between calls', () => {
  const doc = '<informationTable/>';
  assert.deepEqual(edgar.parseForm13FTable(doc, 'ignored', 1), { entries: [] });
  assert.throws(() => edgar.parseForm13FTable('<a>'));
  assert.deepEqual(edgar.parseForm13FTable(doc), { entries: [] });
});

test('a string with lone surrogates arrives as U+FFFD and is read normally', () => {
  const r = edgar.parseForm13FTable(
    '<t><infoTable><nameOfIssuer>A\uD800B</nameOfIssuer><titleOfClass>C</titleOfClass><cusip>1</cusip><value>1</value>' +
      '<shrsOrPrnAmt><sshPrnamt>1</sshPrnamt><sshPrnamtType>SH</sshPrnamtType></shrsOrPrnAmt><investmentDiscretion>SOLE</investmentDiscretion>' +
      '<votingAuthority><Sole>1</Sole><Shared>0</Shared><None>0</None></votingAuthority></infoTable></t>',
  );
  assert.equal(r.entries[0].nameOfIssuer, 'A\uFFFDB');
});
