'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { Worker } = require('node:worker_threads');
const { parseXbrl } = require('..');

const XBRLI = 'http://www.xbrl.org/2003/instance';
const DIM = 'http://xbrl.org/2006/xbrldi';
const NS = `xmlns="${XBRLI}" xmlns:us-gaap="http://fasb.org/us-gaap/2023" xmlns:iso4217="http://www.xbrl.org/2003/iso4217" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"`;

// An instance document; rootNs replaces the xbrldi declaration on the root.
const instance = (body, rootNs = `xmlns:xbrldi="${DIM}"`) => `<xbrl ${NS} ${rootNs}>\n${body}\n</xbrl>`;

// A context with an entity and an instant period unless told otherwise.
function context(id, { attrs = '', identifier = '<identifier scheme="http://www.sec.gov/CIK">0000320193</identifier>', segment = '', period = '<instant>2023-09-30</instant>' } = {}) {
  const idAttr = id === null ? '' : ` id="${id}"`;
  const entity = identifier === null ? '' : `<entity>${identifier}${segment}</entity>`;
  const periodEl = period === null ? '' : `<period>${period}</period>`;
  return `<context${idAttr}${attrs}>${entity}${periodEl}</context>`;
}
const fact = (text, attrs = 'contextRef="C"', name = 'us-gaap:Revenues') => `<${name} ${attrs}>${text}</${name}>`;
const facts = (xml) => parseXbrl(xml).facts;
const only = (xml) => {
  const f = facts(xml);
  assert.equal(f.length, 1, `expected one fact in ${xml}`);
  return f[0];
};
const BASE_CONTEXT = { entity: '0000320193', segments: [], period: { instant: '2023-09-30' } };

test('a fact becomes an object with context, concept, value, decimals and unit in that order', () => {
  const xml = instance([
    context('C'),
    '<unit id="U"><measure>iso4217:USD</measure></unit>',
    fact('1000', 'contextRef="C" unitRef="U" decimals="-3"'),
  ].join('\n'));
  const result = parseXbrl(xml);
  assert.deepEqual(Object.keys(result), ['facts']);
  const [f] = result.facts;
  assert.deepEqual(Object.keys(f), ['context', 'concept', 'value', 'decimals', 'unit']);
  assert.deepEqual(Object.keys(f.context), ['entity', 'segments', 'period']);
  assert.deepEqual(f, { context: BASE_CONTEXT, concept: 'Revenues', value: 1000, decimals: '-3', unit: 'iso4217:USD' });

  const bare = only(instance(context('C') + fact('x')));
  assert.deepEqual(Object.keys(bare), ['context', 'concept', 'value']);
});

test('values are typed from the trimmed text', () => {
  const cases = [
    ['1000', 1000],
    [' 42 ', 42],
    ['\n  -17\n', -17],
    ['+5', 5],
    ['-0', 0],
    ['007', 7],
    ['12.50', 12.5],
    ['.5', 0.5],
    ['5.', 5],
    ['1e3', 1000],
    ['2.5E-3', 0.0025],
    ['1e400', Infinity],
    // Out of range either way, decided by where the first significant digit
    // lands, whatever the lengths of mantissa and exponent.
    ['1e-400', 0],
    [`1${'0'.repeat(400)}e-800`, 0],
    [`0.${'0'.repeat(400)}1e800`, Infinity],
    [`-1e${'9'.repeat(25)}`, -Infinity],
    [`1e-${'9'.repeat(25)}`, 0],
    ['NaN', NaN],
    ['-Infinity', -Infinity],
    ['9007199254740993', 9007199254740992],
    ['9223372036854775808', 9223372036854775808],
    ['true', true],
    ['false', false],
    [' true\n', true],
    ['True', 'True'],
    ['TRUE', 'TRUE'],
    ['1', 1],
    ['0x10', '0x10'],
    ['1,000', '1,000'],
    ['.', '.'],
    ['1e', '1e'],
    ['', ''],
    ['   ', ''],
    ['  Some text \n', 'Some text'],
    ['&lt;p&gt;AT&amp;T&lt;/p&gt;', '<p>AT&T</p>'],
    ['<![CDATA[1]]>2', 12],
    ['3<!-- c -->4', 3],
    ['<!-- c -->4', ''],
    ['<b>4</b>', ''],
  ];
  for (const [text, value] of cases) {
    assert.deepEqual(only(instance(context('C') + fact(text))).value, value, JSON.stringify(text));
  }
});

test('a nil or empty fact has the empty string as its value and keeps its other properties', () => {
  for (const el of [
    '<us-gaap:Revenues contextRef="C" unitRef="U" decimals="0" xsi:nil="true"/>',
    '<us-gaap:Revenues contextRef="C" unitRef="U" decimals="0"></us-gaap:Revenues>',
  ]) {
    const f = only(instance(context('C') + '<unit id="U"><measure>iso4217:USD</measure></unit>' + el));
    assert.deepEqual(f, { context: BASE_CONTEXT, concept: 'Revenues', value: '', decimals: '0', unit: 'iso4217:USD' }, el);
  }
});

test('decimals stays the text as written', () => {
  for (const d of ['-2', 'INF', ' 3 ', '']) {
    assert.equal(only(instance(context('C') + fact('1', `contextRef="C" decimals="${d}"`))).decimals, d);
  }
});

test('the concept is the local name, whatever the prefix or namespace', () => {
  const cases = [
    ['us-gaap:Revenues', 'Revenues'],
    ['dei:EntityRegistrantName', 'EntityRegistrantName'],
    ['Revenues', 'Revenues'],
    ['my-co:Segment.Revenue_2', 'Segment.Revenue_2'],
  ];
  for (const [name, concept] of cases) {
    const xml = instance(context('C') + fact('1', 'contextRef="C"', name), `xmlns:dei="urn:dei" xmlns:my-co="urn:co"`);
    assert.equal(only(xml).concept, concept);
  }
});

test('only direct children of the root with a contextRef naming a usable context are facts', () => {
  const skipped = {
    'unknown context': fact('1', 'contextRef="Nope"'),
    'context id differs in case': fact('1', 'contextRef="c"'),
    'empty contextRef': fact('1', 'contextRef=""'),
    'no contextRef': fact('1', 'unitRef="U"'),
    'prefixed contextRef attribute': fact('1', 'xsi:contextRef="C"'),
    'fact nested in another element': `<group>${fact('1')}</group>`,
    'fact nested in a context': `<context id="D"><entity><identifier>1</identifier></entity><period/>${fact('1')}</context>`,
  };
  for (const [name, body] of Object.entries(skipped)) {
    assert.deepEqual(facts(instance(context('C') + body)), [], name);
  }
  assert.deepEqual(facts(instance('<!-- none -->' + fact('1') + '<unit id="U"><measure>m</measure></unit>')), []);
  assert.deepEqual(facts('<xbrl/>'), []);
});

test('facts keep document order and may refer to contexts and units defined after them', () => {
  const xml = instance([
    fact('1', 'contextRef="B" unitRef="U"', 'us-gaap:First'),
    'text between <!-- and a comment --> <?pi x?>',
    fact('2', 'contextRef="A"', 'us-gaap:Second'),
    fact('3', 'contextRef="Missing"', 'us-gaap:Dropped'),
    fact('4', 'contextRef="B"', 'us-gaap:Third'),
    context('A', { period: '<instant>2020-01-01</instant>' }),
    context('B', { period: '<instant>2021-01-01</instant>' }),
    '<unit id="U"><measure>iso4217:EUR</measure></unit>',
  ].join('\n'));
  const f = facts(xml);
  assert.deepEqual(f.map((x) => [x.concept, x.value, x.context.period.instant, x.unit]), [
    ['First', 1, '2021-01-01', 'iso4217:EUR'],
    ['Second', 2, '2020-01-01', undefined],
    ['Third', 4, '2021-01-01', undefined],
  ]);
});

// Facts are written as they are read while their contexts and units are
// known; from the first one that must wait on, they are kept to the end, and
// a context or unit defined again after facts were written has the text read
// once more. Each layout must give the facts of the last definitions, in
// document order, as parseXbrl and its JSON entry.
test('facts read before, between and after their contexts and units', async (t) => {
  const a = context('A', { period: '<instant>a</instant>' });
  const b = context('B', { period: '<instant>b</instant>' });
  const unit = (m) => `<unit id="U"><measure>${m}</measure></unit>`;
  const f = (n, ref, unitRef) => fact(String(n), `contextRef="${ref}"${unitRef ? ` unitRef="${unitRef}"` : ''}`, `x:F${n}`);
  const cases = [
    ['a fact between contexts', [a, f(1, 'A'), f(2, 'B'), b, f(3, 'A'), f(4, 'B')],
      [[1, 'a', undefined], [2, 'b', undefined], [3, 'a', undefined], [4, 'b', undefined]]],
    ['a fact before its unit', [a, f(1, 'A', 'U'), f(2, 'A'), unit('m'), f(3, 'A', 'U')],
      [[1, 'a', 'm'], [2, 'a', undefined], [3, 'a', 'm']]],
    ['a fact on a missing context, then a known one', [a, f(1, 'Missing'), f(2, 'A')], [[2, 'a', undefined]]],
    ['a context defined again after facts used it', [context('A', { period: '<instant>early</instant>' }), f(1, 'A'), a, f(2, 'A')],
      [[1, 'a', undefined], [2, 'a', undefined]]],
    ['a unit defined again after facts used it', [a, unit('first'), f(1, 'A', 'U'), unit('second'), f(2, 'A', 'U')],
      [[1, 'a', 'second'], [2, 'a', 'second']]],
    ['a context defined again that no fact used yet', [a, b, f(1, 'A'), context('B', { period: '<instant>late</instant>' }), f(2, 'B')],
      [[1, 'a', undefined], [2, 'late', undefined]]],
  ];
  for (const [name, parts, expected] of cases) {
    await t.test(name, () => {
      const xml = instance(parts.join('\n'), `xmlns:xbrldi="${DIM}" xmlns:x="urn:x"`);
      const result = parseXbrl(xml);
      assert.deepEqual(result.facts.map((x) => [x.value, x.context.period.instant, x.unit]), expected);
      assert.equal(require('..').jsonXbrl(Buffer.from(xml)).toString(), JSON.stringify(result));
    });
  }
});

test('once facts are written, a later XML fault still wins and a too large result is still refused', async (t) => {
  const members = Array.from({ length: 5000 }, (_, i) => `<xbrldi:explicitMember dimension="d:D${i}">m:M</xbrldi:explicitMember>`).join('');
  const wide = context('C', { segment: `<segment>${members}</segment>` });
  const cases = [
    ['an XML fault after written facts', instance(context('C') + fact('1').repeat(3000) + '<a></b>'), /^expected 'a' tag, not 'b' at /],
    ['an XML fault after facts that made the result too large', instance(wide + fact('1').repeat(20000) + '<a></b>'),
      /^expected 'a' tag, not 'b' at /],
    ['too large only with the facts kept to the end', instance(wide + fact('1').repeat(100) + fact('1', 'contextRef="D"') +
      fact('1').repeat(3000) + context('D')), TOO_LARGE.message],
  ];
  for (const [name, xml, message] of cases) {
    await t.test(name, () => assert.throws(() => parseXbrl(xml), { code: 'GenericFailure', message }));
  }
});

test('the root element is not checked: any root with contexts and facts works', () => {
  const xml = `<anything xmlns:xbrldi="${DIM}">${context('C')}${fact('5', 'contextRef="C"', 'Revenues')}</anything>`;
  assert.deepEqual(only(xml), { context: BASE_CONTEXT, concept: 'Revenues', value: 5 });
});

test('facts that share a context get equal but separate context objects', () => {
  const segment = `<segment><xbrldi:explicitMember dimension="us-gaap:A">us-gaap:M</xbrldi:explicitMember></segment>`;
  const [a, b] = facts(instance(context('C', { segment }) + fact('1') + fact('2')));
  assert.deepEqual(a.context, b.context);
  assert.notEqual(a.context, b.context);
  assert.notEqual(a.context.segments, b.context.segments);
  assert.notEqual(a.context.period, b.context.period);
  a.context.segments.push('changed');
  a.context.period.instant = 'changed';
  assert.deepEqual(b.context.segments, [{ dimension: 'A', member: 'M' }]);
  assert.equal(b.context.period.instant, '2023-09-30');
});

test('units: measures and divides, as written', () => {
  const usd = '<measure>iso4217:USD</measure>';
  const shares = '<measure>xbrli:shares</measure>';
  const cases = [
    ['plain', usd, 'iso4217:USD'],
    ['divided', `<divide><unitNumerator>${usd}</unitNumerator><unitDenominator>${shares}</unitDenominator></divide>`, 'iso4217:USD/xbrli:shares'],
    ['divide without denominator', `<divide><unitNumerator>${usd}</unitNumerator></divide>`, 'iso4217:USD/'],
    ['divide without numerator', `<divide><unitDenominator>${shares}</unitDenominator></divide>`, '/xbrli:shares'],
    ['numerator without measure', `<divide><unitNumerator/><unitDenominator>${shares}</unitDenominator></divide>`, '/xbrli:shares'],
    ['empty divide', '<divide/>', '/'],
    ['divide wins over a direct measure', `${usd}<divide><unitNumerator>${shares}</unitNumerator><unitDenominator>${usd}</unitDenominator></divide>`, 'xbrli:shares/iso4217:USD'],
    ['first of several measures', `${usd}${shares}`, 'iso4217:USD'],
    ['first of several numerator measures', `<divide><unitNumerator>${usd}${shares}</unitNumerator><unitDenominator>${shares}</unitDenominator></divide>`, 'iso4217:USD/xbrli:shares'],
    ['whitespace kept', '<measure> iso4217:USD\n</measure>', ' iso4217:USD\n'],
    ['prefixed unit elements', '<xbrli:measure>pure</xbrli:measure>', 'pure'],
    ['no measure', '', ''],
    ['empty measure', '<measure/>', ''],
    ['measure starting with a comment', '<measure><!--c-->USD</measure>', ''],
  ];
  for (const [name, inner, unit] of cases) {
    const xml = instance(context('C') + `<xbrli:unit id="U" xmlns:xbrli="${XBRLI}">${inner}</xbrli:unit>` + fact('1', 'contextRef="C" unitRef="U"'));
    assert.equal(only(xml).unit, unit, name);
  }
});

test('units: ids, duplicates and missing references', () => {
  const unit = (id, m) => `<unit${id === null ? '' : ` id="${id}"`}><measure>${m}</measure></unit>`;
  const cases = [
    ['last unit with an id wins', [unit('U', 'first'), unit('U', 'second')], 'unitRef="U"', 'second'],
    ['unit without id answers an empty unitRef', [unit(null, 'anon')], 'unitRef=""', 'anon'],
    ['unit with an empty id answers an empty unitRef', [unit('', 'empty')], 'unitRef=""', 'empty'],
    ['ids compared byte for byte', [unit('u', 'lower')], 'unitRef="U"', undefined],
    ['unknown unitRef', [unit('U', 'x')], 'unitRef="V"', undefined],
    ['no unitRef', [unit('', 'x')], '', undefined],
    ['unit nested below the root', [`<group>${unit('U', 'x')}</group>`], 'unitRef="U"', undefined],
  ];
  for (const [name, units, ref, expected] of cases) {
    const f = only(instance(context('C') + units.join('') + fact('1', `contextRef="C" ${ref}`)));
    assert.equal(f.unit, expected, name);
    assert.equal('unit' in f, expected !== undefined, name);
  }
});

test('contexts: entity identifier', () => {
  const cases = [
    ['<identifier scheme="x">0000320193</identifier>', '0000320193'],
    ['<identifier> 123 </identifier>', ' 123 '],
    ['<identifier/>', ''],
    ['', ''],
    ['<id>1</id><identifier>2</identifier><identifier>3</identifier>', '2'],
  ];
  for (const [identifier, entity] of cases) {
    assert.equal(only(instance(context('C', { identifier }) + fact('1'))).context.entity, entity, identifier);
  }
});

test('contexts: periods stay as written and convert to the dates present, in order', () => {
  const cases = [
    ['<instant>2023-09-30</instant>', { instant: '2023-09-30' }],
    ['<endDate>2023-09-30</endDate><startDate>2022-10-01</startDate>', { startDate: '2022-10-01', endDate: '2023-09-30' }],
    ['<startDate> 2022-10-01</startDate><instant>x</instant>', { instant: 'x', startDate: ' 2022-10-01' }],
    ['<forever/>', {}],
    ['', {}],
    ['<instant/>', {}],
  ];
  for (const [period, expected] of cases) {
    const p = only(instance(context('C', { period }) + fact('1'))).context.period;
    assert.deepEqual(p, expected, period);
    assert.deepEqual(Object.keys(p), Object.keys(expected), period);
  }
});

test('contexts: those without entity, period or id are left out, and so are their facts', () => {
  const cases = {
    'no period': context('C', { period: null }),
    'no entity': context('C', { identifier: null }),
    'period outside the context': context('C', { period: null }) + '<period><instant>2020-01-01</instant></period>',
    'context nested below the root': `<group>${context('C')}</group>`,
  };
  for (const [name, body] of Object.entries(cases)) {
    assert.deepEqual(facts(instance(body + fact('1'))), [], name);
  }
  // Facts cannot name a context that has no id, not even with an empty contextRef.
  assert.deepEqual(facts(instance(context(null) + fact('1', 'contextRef=""'))), []);
  assert.equal(facts(instance(context(null) + context('') + fact('1', 'contextRef=""'))).length, 1);
});

test('contexts: the last usable context with an id wins', () => {
  const early = context('C', { period: '<instant>early</instant>' });
  const late = context('C', { period: '<instant>late</instant>' });
  const cases = [
    ['later replaces earlier', [early, late], 'late'],
    ['a later one without period does not remove the earlier', [early, context('C', { period: null })], 'early'],
    ['replacement applies to facts before both', [late, early], 'early'],
  ];
  for (const [name, contexts, instant] of cases) {
    const xml = instance(fact('1') + contexts.join(''));
    assert.equal(only(xml).context.period.instant, instant, name);
  }
});

test('contexts: explicit members are read from every segment of the entity in the root xbrldi namespace', () => {
  const member = (dim, text, prefix = 'xbrldi') => `<${prefix}:explicitMember dimension="${dim}">${text}</${prefix}:explicitMember>`;
  const seg = (...members) => `<segment>${members.join('')}</segment>`;
  const cases = [
    ['one member', seg(member('us-gaap:StatementBusinessSegmentsAxis', 'aapl:IPhoneMember')), [['StatementBusinessSegmentsAxis', 'IPhoneMember']]],
    ['two segments, first first', seg(member('a:D1', 'a:M1'), member('a:D2', 'a:M2')) + seg(member('a:D3', 'a:M3')), [['D1', 'M1'], ['D2', 'M2'], ['D3', 'M3']]],
    ['prefixed segment element', `<xbrli:segment xmlns:xbrli="${XBRLI}">${member('a:D', 'a:M')}</xbrli:segment>`, [['D', 'M']]],
    ['other prefix bound to the same URI', seg(member('a:D', 'a:M', 'dim')), [['D', 'M']]],
    ['same URI declared on the member itself', seg(`<d2:explicitMember xmlns:d2="${DIM}" dimension="a:D">a:M</d2:explicitMember>`), [['D', 'M']]],
    ['default namespace is the URI', seg(`<explicitMember xmlns="${DIM}" dimension="a:D">a:M</explicitMember>`), [['D', 'M']]],
    ['unprefixed member in the instance namespace', seg('<explicitMember dimension="a:D">a:M</explicitMember>'), []],
    ['member in no namespace', `<segment xmlns="">${'<explicitMember dimension="a:D">a:M</explicitMember>'}</segment>`, []],
    ['xbrldi redeclared to another URI below the root', seg(`<xbrldi:explicitMember xmlns:xbrldi="urn:other" dimension="a:D">a:M</xbrldi:explicitMember>`), []],
    ['typed members are not read', seg(`<xbrldi:typedMember dimension="a:D"><a:v>1</a:v></xbrldi:typedMember>`), []],
    ['members nested inside a segment child are not read', seg(`<group>${member('a:D', 'a:M')}</group>`), []],
    ['text and comments in a segment are skipped', seg(' x <!-- c -->', member('a:D', 'a:M'), '\n'), [['D', 'M']]],
    ['member without dimension is skipped, the others kept', seg(member('a:D1', 'a:M1'), '<xbrldi:explicitMember>a:M2</xbrldi:explicitMember>', member('a:D3', 'a:M3')), [['D1', 'M1'], ['D3', 'M3']]],
    ['prefixed dimension attribute does not count', seg(`<xbrldi:explicitMember xbrldi:dimension="a:D">a:M</xbrldi:explicitMember>`), []],
  ];
  for (const [name, segment, expected] of cases) {
    const xml = instance(context('C', { segment }) + fact('1'), `xmlns:xbrldi="${DIM}" xmlns:dim="${DIM}" xmlns:a="urn:a"`);
    const got = only(xml).context.segments;
    assert.deepEqual(got, expected.map(([dimension, member]) => ({ dimension, member })), name);
    for (const m of got) assert.deepEqual(Object.keys(m), ['dimension', 'member'], name);
  }
});

test('contexts: members outside segments of the entity are not read', () => {
  const m = '<xbrldi:explicitMember dimension="a:D">a:M</xbrldi:explicitMember>';
  const cases = {
    scenario: `<context id="C"><entity><identifier>1</identifier></entity><period><instant>x</instant></period><scenario>${m}</scenario></context>`,
    'directly in the entity': `<context id="C"><entity><identifier>1</identifier>${m}</entity><period><instant>x</instant></period></context>`,
    'segment outside the entity': `<context id="C"><entity><identifier>1</identifier></entity><segment>${m}</segment><period><instant>x</instant></period></context>`,
    'segment of a second entity': `<context id="C"><entity><identifier>1</identifier></entity><entity><segment>${m}</segment></entity><period><instant>x</instant></period></context>`,
  };
  for (const [name, ctx] of Object.entries(cases)) {
    assert.deepEqual(only(instance(ctx + fact('1'), `xmlns:xbrldi="${DIM}" xmlns:a="urn:a"`)).context.segments, [], name);
  }
});

test('contexts: the dimension namespace comes from the root element alone', () => {
  const segment = '<segment><xbrldi:explicitMember dimension="a:D">a:M</xbrldi:explicitMember></segment>';
  const cases = [
    ['declared on the root', `xmlns:xbrldi="${DIM}" xmlns:a="urn:a"`, '', 1],
    ['declared on the context instead', 'xmlns:a="urn:a"', ` xmlns:xbrldi="${DIM}"`, 0],
    ['root binds xbrldi to another URI', 'xmlns:xbrldi="urn:custom" xmlns:a="urn:a"', '', 1],
    ['root binds xbrldi elsewhere, context rebinds it to the usual URI', 'xmlns:xbrldi="urn:custom" xmlns:a="urn:a"', ` xmlns:xbrldi="${DIM}"`, 0],
    ['no declaration, member in no namespace', 'xmlns:a="urn:a"', '', 0, '<segment xmlns=""><explicitMember dimension="a:D">a:M</explicitMember></segment>'],
  ];
  for (const [name, rootNs, contextNs, count, seg = segment] of cases) {
    const xml = instance(context('C', { attrs: contextNs, segment: seg }) + fact('1'), rootNs);
    assert.equal(only(xml).context.segments.length, count, name);
  }
});

test('contexts: dimension and member keep the text between the first and second colon', () => {
  const cases = [
    ['p:Name', 'Name'],
    ['a:b:c', 'b'],
    ['x:', ''],
    [':x', 'x'],
    ['NoColon', ''],
    ['', ''],
    [' us-gaap:Member ', 'Member '],
    ['\nus-gaap:Member\n', 'Member\n'],
    ['a: b', ' b'],
  ];
  for (const [text, local] of cases) {
    const segment = `<segment><xbrldi:explicitMember dimension="${text}">${text}</xbrldi:explicitMember></segment>`;
    const [m] = only(instance(context('C', { segment }) + fact('1'))).context.segments;
    // Attribute values have their line breaks normalised to spaces.
    assert.deepEqual(m, { dimension: local.replace(/\n/g, ' '), member: local }, JSON.stringify(text));
  }
  const empty = '<segment><xbrldi:explicitMember dimension="a:D"/></segment>';
  assert.deepEqual(only(instance(context('C', { segment: empty }) + fact('1'))).context.segments, [{ dimension: 'D', member: '' }]);
});

const TOO_LARGE = { code: 'GenericFailure', message: 'the facts of this instance, each with its own copy of its context, are too large for one result' };

test('a result whose context copies would exhaust the heap is refused before it is built', () => {
  const members = Array.from({ length: 5000 }, (_, i) => `<xbrldi:explicitMember dimension="d:D${i}">m:M</xbrldi:explicitMember>`).join('');
  const wide = context('C', { segment: `<segment>${members}</segment>` });
  assert.throws(() => parseXbrl(instance(wide + fact('1').repeat(20000))), TOO_LARGE);
  // The same context shared by a few facts is fine.
  assert.equal(facts(instance(wide + fact('1').repeat(3))).length, 3);

  const longId = context('C', { identifier: `<identifier>${'9'.repeat(1 << 20)}</identifier>` });
  assert.throws(() => parseXbrl(instance(longId + fact('1').repeat(1100))), TOO_LARGE);
});

// 5,000 facts on a context of 100 members with 40-letter names: about 70 MB
// of heap once built, fine for the main thread. The facts come after their
// context, or before it.
function wideInstance(factsFirst = false) {
  const members = Array.from({ length: 100 }, (_, i) => `<xbrldi:explicitMember dimension="d:D${i}">m:${'M'.repeat(40)}${i}</xbrldi:explicitMember>`).join('');
  const c = context('C', { segment: `<segment>${members}</segment>` });
  const f = fact('1').repeat(5000);
  return instance(factsFirst ? f + c : c + f);
}

test('the result limit follows what is left of the calling thread\'s heap', async (t) => {
  const xml = wideInstance();
  const inWorker = (resourceLimits, doc) => {
    const code = `
      const { parentPort, workerData } = require('node:worker_threads');
      const { parseXbrl } = require(workerData.index);
      try {
        parentPort.postMessage({ facts: parseXbrl(workerData.xml).facts.length });
      } catch (err) {
        parentPort.postMessage({ code: err.code, message: err.message });
      }`;
    return new Promise((resolve, reject) => {
      const w = new Worker(code, { eval: true, workerData: { index: path.resolve(__dirname, '..'), xml: doc }, resourceLimits });
      let message;
      w.on('message', (m) => (message = m));
      w.on('error', reject);
      w.on('exit', () => resolve(message));
    });
  };
  // The young generation counts in the heap's limit but cannot keep the
  // result, so a large one does not make room for it.
  const workers = [
    ['a worker with a 32 MB heap is refused the result instead of running out of memory', { maxOldGenerationSizeMb: 32 }, TOO_LARGE],
    ['so is one with a 32 MB old and a 256 MB young generation', { maxOldGenerationSizeMb: 32, maxYoungGenerationSizeMb: 256 }, TOO_LARGE],
    ['a worker with a 512 MB heap builds it', { maxOldGenerationSizeMb: 512 }, { facts: 5000 }],
    ['a worker with a 32 MB heap is refused it when the facts come first, kept to the end', { maxOldGenerationSizeMb: 32 },
      TOO_LARGE, wideInstance(true)],
  ];
  for (const [name, limits, outcome, doc = xml] of workers) {
    await t.test(name, async () => assert.deepEqual(await inWorker(limits, doc), outcome));
  }
  await t.test('the main thread builds it', () => {
    assert.equal(facts(xml).length, 5000);
    assert.deepEqual(facts(wideInstance(true)), facts(xml));
  });
  await t.test('without heap figures (a getter that throws) the fixed limits alone apply, and nothing stays pending', () => {
    const saved = Object.getOwnPropertyDescriptor(process, 'getBuiltinModule');
    Object.defineProperty(process, 'getBuiltinModule', { configurable: true, get() { throw new Error('no modules'); } });
    try {
      assert.equal(facts(xml).length, 5000);
    } finally {
      if (saved) Object.defineProperty(process, 'getBuiltinModule', saved);
      else delete process.getBuiltinModule;
    }
  });
});
