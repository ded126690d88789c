'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseXbrl } = require('..');
const { parseXbrlInstance } = require('../xbrl');

const XBRLI = 'http://www.xbrl.org/2003/instance';
const LINK = 'http://www.xbrl.org/2003/linkbase';
const XLINK = 'http://www.w3.org/1999/xlink';
const DIM = 'http://xbrl.org/2006/xbrldi';
const GAAP = 'http://fasb.org/us-gaap/2023';
const DEI = 'http://xbrl.sec.gov/dei/2023';
const NS = [
  `xmlns:xbrli="${XBRLI}"`, `xmlns:link="${LINK}"`, `xmlns:xlink="${XLINK}"`, `xmlns:xbrldi="${DIM}"`,
  `xmlns:us-gaap="${GAAP}"`, `xmlns:dei="${DEI}"`, 'xmlns:iso4217="http://www.xbrl.org/2003/iso4217"',
  'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"', 'xmlns:aapl="http://www.apple.com/20230930"',
].join(' ');

const instance = (body) => `<xbrli:xbrl ${NS}>\n${body}\n</xbrli:xbrl>`;
const context = (id, { segment = '', scenario = '', period = '<xbrli:instant>2023-09-30</xbrli:instant>' } = {}) =>
  `<xbrli:context id="${id}"><xbrli:entity><xbrli:identifier scheme="http://www.sec.gov/CIK">0000320193</xbrli:identifier>` +
  `${segment && `<xbrli:segment>${segment}</xbrli:segment>`}</xbrli:entity><xbrli:period>${period}</xbrli:period>` +
  `${scenario && `<xbrli:scenario>${scenario}</xbrli:scenario>`}</xbrli:context>`;
const USD = '<xbrli:unit id="usd"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit>';
const plain = (o) => JSON.parse(JSON.stringify(o));

test('a small instance gives every part in its documented shape and order', () => {
  const doc = parseXbrlInstance(instance([
    `<link:schemaRef xlink:type="simple" xlink:href="aapl-20230930.xsd"/>`,
    context('c1'),
    USD,
    `<us-gaap:Revenues contextRef="c1" unitRef="usd" decimals="-6" id="f1"> 383285000000 </us-gaap:Revenues>`,
  ].join('\n')));
  assert.deepEqual(Object.keys(doc), ['schemaRefs', 'dei', 'contexts', 'units', 'facts', 'tuples', 'footnotes']);
  assert.equal(Object.getPrototypeOf(doc.contexts), null);
  assert.equal(Object.getPrototypeOf(doc.units), null);
  assert.deepEqual(plain(doc), {
    schemaRefs: ['aapl-20230930.xsd'],
    dei: {},
    contexts: {
      c1: {
        id: 'c1',
        entity: { scheme: 'http://www.sec.gov/CIK', identifier: '0000320193' },
        period: { instant: '2023-09-30' },
        dimensions: [],
      },
    },
    units: { usd: { id: 'usd', measures: ['iso4217:USD'] } },
    facts: [{
      concept: 'Revenues', prefix: 'us-gaap', namespace: GAAP, contextRef: 'c1', unitRef: 'usd', decimals: '-6',
      id: 'f1', nil: false, value: 383285000000, text: '383285000000',
    }],
    tuples: [],
    footnotes: [],
  });
  assert.deepEqual(Object.keys(doc.facts[0]),
    ['concept', 'prefix', 'namespace', 'contextRef', 'unitRef', 'decimals', 'id', 'nil', 'value', 'text']);
});

test('dimensions of segments and scenarios, explicit and typed', async (t) => {
  const dims = (opts) => parseXbrlInstance(instance(context('c', opts))).contexts.c.dimensions;

  await t.test('explicit and typed members in a segment, in document order', () => {
    assert.deepEqual(plain(dims({
      segment: '<xbrldi:explicitMember dimension="us-gaap:StatementBusinessSegmentsAxis"> aapl:AmericasSegmentMember </xbrldi:explicitMember>' +
        '<xbrldi:typedMember dimension="us-gaap:TimingAxis"><us-gaap:TimingAxis.domain> 2024-10-01 </us-gaap:TimingAxis.domain></xbrldi:typedMember>',
    })), [
      { kind: 'explicit', container: 'segment', dimension: 'us-gaap:StatementBusinessSegmentsAxis', dimensionNamespace: GAAP,
        member: 'aapl:AmericasSegmentMember', memberNamespace: 'http://www.apple.com/20230930' },
      { kind: 'typed', container: 'segment', dimension: 'us-gaap:TimingAxis', dimensionNamespace: GAAP, member: '2024-10-01' },
    ]);
  });

  await t.test('scenario members follow the segment members', () => {
    const d = dims({
      segment: '<xbrldi:explicitMember dimension="us-gaap:A">us-gaap:M</xbrldi:explicitMember>',
      scenario: '<xbrldi:typedMember dimension="us-gaap:B">0.66</xbrldi:typedMember>' +
        '<xbrldi:explicitMember dimension="us-gaap:C">us-gaap:N</xbrldi:explicitMember>',
    });
    assert.deepEqual(d.map((m) => [m.container, m.kind, m.dimension, m.member]), [
      ['segment', 'explicit', 'us-gaap:A', 'us-gaap:M'],
      ['scenario', 'typed', 'us-gaap:B', '0.66'],
      ['scenario', 'explicit', 'us-gaap:C', 'us-gaap:N'],
    ]);
  });

  await t.test('prefixes resolve where they are written, whatever they are', () => {
    const [m] = dims({
      segment: `<dim:explicitMember xmlns:dim="${DIM}" xmlns:g="${GAAP}" xmlns:m="urn:m" dimension="g:A">m:M</dim:explicitMember>`,
    });
    assert.deepEqual([m.dimension, m.dimensionNamespace, m.member, m.memberNamespace], ['g:A', GAAP, 'm:M', 'urn:m']);
    const [n] = dims({ segment: `<xbrldi:explicitMember dimension="nowhere:A" xmlns="urn:default">M</xbrldi:explicitMember>` });
    assert.deepEqual([n.dimensionNamespace, n.memberNamespace], ['', 'urn:default']);
  });

  await t.test('a prefix declared again in one context resolves to the new URI there only', () => {
    const member = (decl) => `<xbrldi:explicitMember ${decl} dimension="us-gaap:A">us-gaap:M</xbrldi:explicitMember>`;
    const doc = parseXbrlInstance(instance(['c1', 'c2', 'c3'].map((id) =>
      context(id, { segment: member(id === 'c2' ? 'xmlns:us-gaap="urn:other"' : '') })).join('')));
    assert.deepEqual(['c1', 'c2', 'c3'].map((id) => doc.contexts[id].dimensions[0].memberNamespace), [GAAP, 'urn:other', GAAP]);
  });

  await t.test('other elements in a segment, and members outside the dimensions namespace, are not dimensions', () => {
    assert.deepEqual(dims({
      segment: '<aapl:Custom>x</aapl:Custom><explicitMember dimension="us-gaap:A">us-gaap:M</explicitMember>' +
        '<xbrldi:explicitMember>us-gaap:NoDimension</xbrldi:explicitMember>',
    }), []);
  });

  await t.test('parseXbrl still reads only explicit segment members by their local parts', () => {
    const xml = instance(context('c', { segment: '<xbrldi:typedMember dimension="us-gaap:T">1</xbrldi:typedMember>' +
      '<xbrldi:explicitMember dimension="us-gaap:A">us-gaap:M</xbrldi:explicitMember>' }) +
      '<us-gaap:Revenues contextRef="c">1</us-gaap:Revenues>');
    assert.deepEqual(parseXbrl(xml).facts[0].context.segments, [{ dimension: 'A', member: 'M' }]);
  });
});

test('periods and units', async (t) => {
  for (const [name, period, expected] of [
    ['instant', '<xbrli:instant>\n2023-09-30\n</xbrli:instant>', { instant: '2023-09-30' }],
    ['duration', '<xbrli:startDate>2022-09-25</xbrli:startDate><xbrli:endDate>2023-09-30</xbrli:endDate>',
      { startDate: '2022-09-25', endDate: '2023-09-30' }],
    ['forever', '<xbrli:forever/>', { forever: true }],
    ['empty', '', {}],
  ]) {
    await t.test(`a ${name} period`, () => {
      assert.deepEqual(plain(parseXbrlInstance(instance(context('c', { period }))).contexts.c.period), expected);
    });
  }

  await t.test('simple, product and divide units', () => {
    const { units } = parseXbrlInstance(instance([
      USD,
      '<xbrli:unit id="sq"><xbrli:measure>utr:m</xbrli:measure><xbrli:measure>utr:m</xbrli:measure></xbrli:unit>',
      '<xbrli:unit id="eps"><xbrli:divide><xbrli:unitNumerator><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unitNumerator>' +
        '<xbrli:unitDenominator><xbrli:measure> xbrli:shares </xbrli:measure></xbrli:unitDenominator></xbrli:divide></xbrli:unit>',
      '<xbrli:unit id="half"><xbrli:divide><xbrli:unitNumerator><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unitNumerator></xbrli:divide></xbrli:unit>',
    ].join('')));
    assert.deepEqual(plain(units), {
      usd: { id: 'usd', measures: ['iso4217:USD'] },
      sq: { id: 'sq', measures: ['utr:m', 'utr:m'] },
      eps: { id: 'eps', numerator: ['iso4217:USD'], denominator: ['xbrli:shares'] },
      half: { id: 'half', numerator: ['iso4217:USD'], denominator: [] },
    });
  });
});

test('fact values, lexical texts and attributes', async (t) => {
  const fact = (element) => parseXbrlInstance(instance(context('c') + USD + element)).facts[0];

  for (const [text, value] of [
    ['0000320193', 320193], ['01757', 1757], [' 12.50 ', 12.5], ['true', true], ['True', 'True'], ['-1E3', -1000],
    ['a &amp; b', 'a & b'], ['<![CDATA[ 7 ]]>', 7],
  ]) {
    await t.test(`text ${JSON.stringify(text)}`, () => {
      const f = fact(`<dei:EntityCentralIndexKey contextRef="c">${text}</dei:EntityCentralIndexKey>`);
      assert.equal(f.value, value);
      assert.equal(f.text, typeof value === 'string' ? value : text.replace(/<!\[CDATA\[|\]\]>/g, '').trim());
    });
  }

  // Numbers written as JavaScript writes them and texts that only look
  // alike: each keeps the text as written.
  for (const text of ['0', '-0', '00', '-5', '10', '0.5', '-0.5', '0.50', '1.', '.5', '+5', '0.000001', '-0.000001', '0.0000001',
    '0.0000010', '123456789012345', '1234567890123456', '12345678901234.5', '0.123456789012345', '0.1234567890123456',
    '0.000012345678901234', '9007199254740993', '1e5', '5.0', '0.30000000000000004', '2.675', '1,000', 'INF']) {
    await t.test(`lexical text ${JSON.stringify(text)}`, () => {
      assert.equal(fact(`<us-gaap:Revenues contextRef="c" unitRef="usd">${text}</us-gaap:Revenues>`).text, text);
    });
  }
  await t.test('lexical texts of many numbers of every length and scale', () => {
    const texts = [];
    for (let k = 0, x = 12345; k < 3000; k++) {
      x = (x * 48271) % 2147483647;
      const digits = String(x * 100000 + k).slice(0, 1 + (k % 16));
      const point = k % 3 === 0 ? -1 : (x >> 3) % (digits.length + 6);
      let t = point < 0 ? digits : point >= digits.length ? `0.${'0'.repeat(point - digits.length)}${digits}` : `${digits.slice(0, digits.length - point)}.${digits.slice(digits.length - point)}`;
      if (k % 4 === 1) t = `-${t}`;
      texts.push(t);
    }
    const facts = texts.map((t) => `<us-gaap:Revenues contextRef="c" unitRef="usd">${t}</us-gaap:Revenues>`).join('');
    assert.deepEqual(parseXbrlInstance(instance(context('c') + USD + facts)).facts.map((f) => f.text), texts);
  });

  await t.test('a nil fact, whatever the prefix of xsi', () => {
    const f = fact('<us-gaap:Revenues xmlns:i="http://www.w3.org/2001/XMLSchema-instance" contextRef="c" unitRef="usd" i:nil="true"/>');
    assert.deepEqual([f.nil, f.value, f.text], [true, '', '']);
    assert.equal(fact('<us-gaap:Revenues contextRef="c" xsi:nil="false">5</us-gaap:Revenues>').nil, false);
  });

  await t.test('precision, and a concept in the default namespace', () => {
    const f = fact(`<Ratio xmlns="urn:custom" contextRef="c" unitRef="usd" precision="4">0.25</Ratio>`);
    assert.deepEqual([f.concept, f.prefix, f.namespace, f.precision, f.decimals], ['Ratio', '', 'urn:custom', '4', undefined]);
  });
});

test('facts whose context or unit is missing are kept with their references', () => {
  const doc = parseXbrlInstance(instance([
    context('c'),
    '<us-gaap:Revenues contextRef="gone" unitRef="usd">1</us-gaap:Revenues>',
    '<us-gaap:Revenues contextRef="c" unitRef="gone">2</us-gaap:Revenues>',
  ].join('')));
  assert.deepEqual(doc.facts.map((f) => [f.contextRef, f.unitRef, doc.contexts[f.contextRef]?.id, doc.units[f.unitRef]]),
    [['gone', 'usd', undefined, undefined], ['c', 'gone', 'c', undefined]]);
  assert.equal(doc.contexts.constructor, undefined);  // no inherited keys to mistake for a context
});

test('duplicated ids: the later context or unit wins, facts are all kept', () => {
  const doc = parseXbrlInstance(instance([
    context('c'),
    context('__proto__'),
    USD,
    context('c', { period: '<xbrli:forever/>' }),
    '<xbrli:unit id="usd"><xbrli:measure>iso4217:EUR</xbrli:measure></xbrli:unit>',
    '<us-gaap:Revenues contextRef="c" id="dup">1</us-gaap:Revenues>',
    '<us-gaap:Revenues contextRef="__proto__" id="dup">2</us-gaap:Revenues>',
  ].join('')));
  assert.deepEqual(Object.keys(doc.contexts), ['c', '__proto__']);
  assert.deepEqual(plain(doc.contexts.c.period), { forever: true });
  assert.equal(doc.contexts.__proto__.id, '__proto__');
  assert.deepEqual(doc.units.usd.measures, ['iso4217:EUR']);
  assert.deepEqual(doc.facts.map((f) => [f.id, f.value]), [['dup', 1], ['dup', 2]]);
});

test('tuples: their facts in document order with the tuple and position, nested tuples too', () => {
  const doc = parseXbrlInstance(instance([
    context('c'),
    '<aapl:Officer id="t0"><aapl:Name contextRef="c">Tim</aapl:Name><!-- note --><aapl:Pay>' +
      '<aapl:Salary contextRef="c">3</aapl:Salary><aapl:Bonus contextRef="c">4</aapl:Bonus></aapl:Pay>' +
      '<aapl:Title contextRef="c">CEO</aapl:Title></aapl:Officer>',
    '<us-gaap:Revenues contextRef="c">9</us-gaap:Revenues>',
  ].join('')));
  assert.deepEqual(plain(doc.tuples), [
    { concept: 'Officer', prefix: 'aapl', namespace: 'http://www.apple.com/20230930', id: 't0' },
    { concept: 'Pay', prefix: 'aapl', namespace: 'http://www.apple.com/20230930', tuple: 0, position: 1 },
  ]);
  assert.deepEqual(doc.facts.map((f) => [f.concept, f.tuple, f.position]), [
    ['Name', 0, 0], ['Salary', 1, 0], ['Bonus', 1, 1], ['Title', 0, 2], ['Revenues', undefined, undefined],
  ]);
});

test('tuples nested far deeper than the call stack goes are read', () => {
  const depth = 100000;
  const doc = parseXbrlInstance(instance(context('c') + '<aapl:T>'.repeat(depth) +
    '<aapl:V contextRef="c">1</aapl:V>' + '</aapl:T>'.repeat(depth)));
  assert.equal(doc.tuples.length, depth);
  assert.deepEqual([doc.facts[0].tuple, doc.tuples[depth - 1].tuple], [depth - 1, depth - 2]);
});

test('footnotes with the facts their links join to them', async (t) => {
  const link = (body) => `<link:footnoteLink xlink:type="extended" xlink:role="http://www.xbrl.org/2003/role/link">${body}</link:footnoteLink>`;
  const loc = (label, id) => `<link:loc xlink:type="locator" xlink:href="#${id}" xlink:label="${label}"/>`;
  const arc = (from, to) => `<link:footnoteArc xlink:type="arc" xlink:arcrole="http://www.xbrl.org/2003/arcrole/fact-footnote" xlink:from="${from}" xlink:to="${to}"/>`;
  const note = (label, text, attrs = '') => `<link:footnote xlink:type="resource" xlink:label="${label}" xlink:role="http://www.xbrl.org/2003/role/footnote" xml:lang="en-US"${attrs}>${text}</link:footnote>`;
  const read = (...links) => parseXbrlInstance(instance(links.join(''))).footnotes;

  await t.test('one footnote for two facts, in the shape documented', () => {
    assert.deepEqual(plain(read(link(note('fn1', ' Restated. ', ' id="n1"') + loc('a', 'f1') + loc('b', 'f2') + arc('a', 'fn1') + arc('b', 'fn1')))), [{
      id: 'n1', label: 'fn1', role: 'http://www.xbrl.org/2003/role/footnote', lang: 'en-US', text: 'Restated.', factIds: ['f1', 'f2'],
    }]);
  });

  await t.test('locators sharing a label join their facts in document order', () => {
    const [fn] = read(link(loc('a', 'f3') + loc('a', 'f1') + loc('a', 'f2') + note('n', 'x') + arc('a', 'n')));
    assert.deepEqual(fn.factIds, ['f3', 'f1', 'f2']);
  });

  await t.test('XHTML content gives the texts of its elements', () => {
    const [fn] = read(link(note('n', '<xhtml:span xmlns:xhtml="http://www.w3.org/1999/xhtml">As of </xhtml:span><xhtml:b xmlns:xhtml="http://www.w3.org/1999/xhtml">2023</xhtml:b>')));
    assert.equal(fn.text, 'As of 2023');
  });

  await t.test('mixed content keeps the text around nested elements, comments left out', () => {
    const x = 'xmlns:xhtml="http://www.w3.org/1999/xhtml"';
    const [fn] = read(link(note('n', `<xhtml:div ${x}>Net <xhtml:b>loss</xhtml:b> of <!-- c -->$5 <xhtml:i>m</xhtml:i>.</xhtml:div> after`)));
    assert.equal(fn.text, 'Net loss of $5 m. after');
  });

  await t.test('labels belong to their link; repeated arcs join a fact once', () => {
    const fns = read(link(note('n', 'first') + loc('a', 'f1') + arc('a', 'n') + arc('a', 'n')), link(note('m', 'second') + arc('a', 'm')));
    assert.deepEqual(fns.map((f) => [f.text, f.factIds]), [['first', ['f1']], ['second', []]]);
  });

  await t.test('labels shared by many locators and footnotes are refused rather than multiplied', () => {
    const n = 2000;
    const many = link(note('n', 'x').repeat(n) + Array.from({ length: n }, (_, i) => loc('a', `f${i}`)).join('') + arc('a', 'n'));
    assert.throws(() => parseXbrlInstance(instance(many)), {
      code: 'GenericFailure', message: 'a footnote link joins far more facts to its footnotes than it has locators and arcs',
    });
  });
});

test('the dei summary takes the lexical texts of the document context', () => {
  const doc = parseXbrlInstance(instance([
    context('d', { period: '<xbrli:startDate>2022-09-25</xbrli:startDate><xbrli:endDate>2023-09-30</xbrli:endDate>' }),
    context('seg', { segment: '<xbrldi:explicitMember dimension="us-gaap:A">us-gaap:M</xbrldi:explicitMember>' }),
    '<dei:EntityRegistrantName contextRef="seg">Apple Subsidiary</dei:EntityRegistrantName>',
    '<dei:EntityRegistrantName contextRef="d">Apple Inc.</dei:EntityRegistrantName>',
    '<dei:EntityCentralIndexKey contextRef="d">0000320193</dei:EntityCentralIndexKey>',
    '<dei:DocumentType contextRef="seg">10-K</dei:DocumentType>',
    '<dei:DocumentPeriodEndDate contextRef="d">2023-09-30</dei:DocumentPeriodEndDate>',
    '<dei:DocumentFiscalYearFocus contextRef="d">2023</dei:DocumentFiscalYearFocus>',
    '<dei:DocumentFiscalPeriodFocus contextRef="d">FY</dei:DocumentFiscalPeriodFocus>',
    '<us-gaap:DocumentType contextRef="d">not dei</us-gaap:DocumentType>',
  ].join('')));
  assert.deepEqual(plain(doc.dei), {
    entityName: 'Apple Inc.', cik: '0000320193', documentType: '10-K', periodEndDate: '2023-09-30',
    fiscalYearFocus: '2023', fiscalPeriodFocus: 'FY',
  });
});

test('the dei summary prefers the document context however many dei facts stand in others', async (t) => {
  // A context id defined twice counts as its last definition.
  const seg = '<xbrldi:explicitMember dimension="us-gaap:A">us-gaap:M</xbrldi:explicitMember>';
  for (const others of [1, 40]) {
    await t.test(`${others} facts in dimensional contexts first`, () => {
      const body = [context('d'), context('x'), context('x', { segment: seg })];
      for (let i = 0; i < others; i++) {
        body.push(context(`s${i}`, { segment: seg }), `<dei:EntityRegistrantName contextRef="s${i}">S${i}</dei:EntityRegistrantName>`);
      }
      body.push('<dei:EntityRegistrantName contextRef="x">X</dei:EntityRegistrantName>',
        '<dei:EntityRegistrantName contextRef="d">D</dei:EntityRegistrantName>',
        '<dei:DocumentType contextRef="x">10-K</dei:DocumentType>');
      assert.deepEqual(plain(parseXbrlInstance(instance(body.join(''))).dei), { entityName: 'D', documentType: '10-K' });
    });
  }
});

test('ids, texts and context ids of every length keep their values', async (t) => {
  for (const text of ['', 'a', 'abcdefghijk', 'abcdefghijkl', 'abcdefghijklm', 'é', 'abcdefghijké', '€12', 'x'.repeat(200)]) {
    await t.test(`id and text ${JSON.stringify(text.slice(0, 16))} (${text.length})`, () => {
      const facts = [1, 2].map((k) => `<us-gaap:Revenues contextRef="c" id="${text}${k}">${text}${k}</us-gaap:Revenues>`);
      const doc = parseXbrlInstance(instance(context('c') + facts.join('') + `<aapl:Note contextRef="c" id="${text}">${text}</aapl:Note>`));
      assert.deepEqual(doc.facts.map((f) => [f.id, f.text]), [[`${text}1`, `${text}1`], [`${text}2`, `${text}2`], [text, text]]);
      assert.equal(doc.facts[2].value, text);
    });
  }
  for (const size of [48, 49, 1024, 1025, 5000]) {
    await t.test(`context id of ${size} characters`, () => {
      const ids = ['a', 'b'].map((c) => c.repeat(size));
      const facts = [0, 1, 0, 1].map((k) => `<us-gaap:Revenues contextRef="${ids[k]}">${k}</us-gaap:Revenues>`);
      const doc = parseXbrlInstance(instance(ids.map((id) => context(id)).join('') + facts.join('')));
      assert.deepEqual(doc.facts.map((f) => f.contextRef), [ids[0], ids[1], ids[0], ids[1]]);
      assert.deepEqual(Object.keys(doc.contexts), ids);
    });
  }
});

test('other prefixes for the instance and linkbase namespaces', () => {
  const xml = `<xbrl xmlns="${XBRLI}" xmlns:l="${LINK}" xmlns:x="${XLINK}" xmlns:d="${DIM}" xmlns:g="${GAAP}">` +
    `<l:schemaRef x:type="simple" x:href="s.xsd"/>` +
    `<context id="c"><entity><identifier scheme="s">1</identifier><segment><d:explicitMember dimension="g:A">g:M</d:explicitMember></segment></entity>` +
    `<period><instant>2023-01-01</instant></period></context>` +
    `<g:Revenues contextRef="c">5</g:Revenues>` +
    // Elements of the instance namespace are never facts, whatever their attributes.
    `<unit id="u" contextRef="c"><measure>pure</measure></unit></xbrl>`;
  const doc = parseXbrlInstance(xml);
  assert.deepEqual(doc.schemaRefs, ['s.xsd']);
  assert.deepEqual(doc.contexts.c.dimensions.map((d) => [d.dimension, d.dimensionNamespace]), [['g:A', GAAP]]);
  assert.deepEqual(doc.facts.map((f) => [f.concept, f.prefix]), [['Revenues', 'g']]);
  assert.deepEqual(doc.units.u.measures, ['pure']);
});

test('errors are those of the other functions', async (t) => {
  for (const [name, arg] of [['a number', 42], ['no argument', undefined], ['broken XML', '<xbrl><a></xbrl>'], ['no root', '']]) {
    await t.test(name, () => {
      const call = (fn) => {
        try {
          arg === undefined ? fn() : fn(arg);
        } catch (err) {
          return { code: err.code, message: err.message };
        }
        return 'no error';
      };
      const expected = call(parseXbrl);
      assert.notEqual(expected, 'no error');
      assert.deepEqual(call(parseXbrlInstance), expected);
    });
  }
});
