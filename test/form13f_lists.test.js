'use strict';
// parseForm13F: the other managers of the cover page and the summary page,
// and the documents list, collected across their containers.
const test = require('node:test');
const assert = require('node:assert/strict');
const { raw, element, parse, set, drop, edits, otherManager } = require('./helpers/form13f_document');

const manager = (n) => ({ cik: `000000000${n}`, name: `Other Manager ${n}`, form13FFileNumber: `028-0000${n}`, crdNumber: n * 100, secFileNumber: `801-0000${n}` });
const others = (edit) => parse(edit).formData.summaryPage.otherManagers;
const documents = (edit) => parse(edit).formData.documents;
const doc = (name) => ({ conformedName: name, conformedDocumentType: 'EX', description: `about ${name}`, contents: `<${name}>` });

test('otherManagersInfo holds only its first otherManager', () => {
  const cases = [
    ['three managers', { otherManager: [otherManager(1), otherManager(2), otherManager(3)] }, { otherManager: manager(1) }],
    ['no manager', { note: 'none' }, {}],
    ['an empty first manager', { otherManager: [null, otherManager(2)] }, { otherManager: {} }],
    ['only a name', { otherManager: { name: 'Lone' } }, { otherManager: { name: 'Lone' } }],
    ['managers under a wrapper', { wrapper: { otherManager: otherManager(1) } }, {}],
  ];
  for (const [label, value, expected] of cases) {
    assert.deepEqual(parse(set('formData.coverPage.otherManagersInfo', value)).formData.coverPage.otherManagersInfo, expected, label);
  }
  assert.deepEqual(Object.keys(parse().formData.coverPage.otherManagersInfo.otherManager), ['cik', 'name', 'form13FFileNumber', 'crdNumber', 'secFileNumber']);
});

test('otherManagers collects every otherManager2 of every otherManagers2Info, in document order', () => {
  const entry = (n) => ({ sequenceNumber: String(n), otherManager: otherManager(n) });
  const cases = [
    ['two containers holding two and one', set('formData.summaryPage.otherManagers2Info', [{ otherManager2: [entry(1), entry(2)] }, { otherManager2: entry(3) }]), [1, 2, 3]],
    ['containers with other children, comments and text between',
      set('formData.summaryPage.otherManagers2Info', [
        raw(`text<!-- c -->${element('otherManager2', entry(4))}<other/>${element('otherManager2', entry(5))}`),
        raw(''),
        raw(element('otherManager2', entry(6))),
      ]), [4, 5, 6]],
    ['containers separated by other summary elements',
      set('formData.summaryPage', raw(
        element('otherManagers2Info', { otherManager2: entry(7) }) +
        element('otherIncludedManagersCount', '2') +
        element('tableEntryTotal', '1') +
        element('otherManagers2Info', { otherManager2: entry(1) }) +
        element('tableValueTotal', '5'),
      )), [7, 1]],
    ['no container', drop('formData.summaryPage.otherManagers2Info'), []],
    ['an empty container', set('formData.summaryPage.otherManagers2Info', null), []],
    ['otherManager2 directly under summaryPage is ignored', edits(drop('formData.summaryPage.otherManagers2Info'), set('formData.summaryPage.otherManager2', entry(9))), []],
    ['otherManager2 nested one level deeper is ignored', set('formData.summaryPage.otherManagers2Info', { group: { otherManager2: entry(9) }, otherManager2: entry(2) }), [2]],
  ];
  for (const [label, edit, sequence] of cases) {
    const list = others(edit);
    assert.ok(Array.isArray(list), label);
    assert.deepEqual(list.map((e) => e.sequenceNumber), sequence, label);
    for (const e of list) assert.deepEqual(e.manager, manager(e.sequenceNumber), label);
  }
});

test('each otherManager2 gives one entry, whatever it holds', () => {
  const cases = [
    ['only a sequenceNumber', { sequenceNumber: '4' }, { sequenceNumber: 4 }],
    ['only a manager', { otherManager: { name: 'M' } }, { manager: { name: 'M' } }],
    ['an empty otherManager', { sequenceNumber: '1', otherManager: null }, { sequenceNumber: 1, manager: {} }],
    ['nothing', null, {}],
    ['a sequenceNumber out of the 32-bit range', { sequenceNumber: '2147483648', otherManager: { name: 'M' } }, { manager: { name: 'M' } }],
    ['two otherManager children', { sequenceNumber: '1', otherManager: [{ name: 'first' }, { name: 'second' }] }, { sequenceNumber: 1, manager: { name: 'first' } }],
    ['unknown children', { seq: '1', manager: { name: 'x' } }, {}],
  ];
  for (const [label, value, expected] of cases) {
    const list = others(set('formData.summaryPage.otherManagers2Info', { otherManager2: [value, value] }));
    assert.deepEqual(list, [expected, expected], label);
  }
  assert.deepEqual(Object.keys(others()[0]), ['sequenceNumber', 'manager']);
});

test('the summary page keys, and no summaryPage at all', () => {
  assert.deepEqual(Object.keys(parse().formData.summaryPage), ['otherIncludedManagersCount', 'tableEntryTotal', 'tableValueTotal', 'isConfidentialOmitted', 'otherManagers']);
  const bare = parse(drop('formData.summaryPage.isConfidentialOmitted', 'formData.summaryPage.otherManagers2Info')).formData.summaryPage;
  assert.deepEqual(bare, { otherIncludedManagersCount: 1, tableEntryTotal: 79, tableValueTotal: 90945582, otherManagers: [] });
  const formData = parse(drop('formData.summaryPage')).formData;
  assert.deepEqual(Object.keys(formData), ['coverPage', 'signatureBlock', 'documents']);
});

test('documents collects every document of every documents element, in document order', () => {
  const cases = [
    ['one container', undefined, ['infotable.xml']],
    ['no documents element', drop('formData.documents'), []],
    ['an empty documents element', set('formData.documents', null), []],
    ['two containers', set('formData.documents', [{ document: [doc('a'), doc('b')] }, { document: doc('c') }]), ['a', 'b', 'c']],
    ['other children between', set('formData.documents', raw(`<!-- x -->${element('document', doc('a'))}text<other/>${element('document', doc('b'))}`)), ['a', 'b']],
    ['document directly under formData is ignored', edits(drop('formData.documents'), set('formData.document', doc('x'))), []],
    ['documents inside summaryPage are ignored', edits(drop('formData.documents'), set('formData.summaryPage.documents', { document: doc('x') })), []],
    ['document nested deeper is ignored', set('formData.documents', { group: { document: doc('x') }, document: doc('a') }), ['a']],
  ];
  for (const [label, edit, names] of cases) {
    const list = documents(edit);
    assert.ok(Array.isArray(list), label);
    assert.deepEqual(list.map((d) => d.conformedName), names, label);
  }
  assert.deepEqual(documents(set('formData.documents', { document: [doc('a')] })), [
    { conformedName: 'a', conformedDocumentType: 'EX', description: 'about a', contents: '<a>' },
  ]);
});

test('a document gives exactly the fields it has', () => {
  const cases = [
    ['no known children', { name: 'x', type: 'y' }, {}],
    ['empty', null, {}],
    ['only contents', { contents: 'abc' }, { contents: 'abc' }],
    ['empty fields', { conformedName: null, description: 'd', contents: raw('') }, { description: 'd' }],
  ];
  for (const [label, value, expected] of cases) {
    assert.deepEqual(documents(set('formData.documents', { document: value })), [expected], label);
  }
});

test('contents is copied whole, however long', () => {
  const big = 'QUJD'.repeat(4 * 1024 * 1024) + '\u00e9\u{1F600}'; // 16 MiB of base64, then non-ASCII
  const [d] = documents(set('formData.documents', { document: { conformedName: 'big', contents: big } }));
  assert.equal(d.contents.length, big.length);
  assert.ok(d.contents === big, 'contents differ');
  const [cdata] = documents(set('formData.documents', { document: { contents: raw(`<![CDATA[${'<x>'.repeat(100000)}]]>`) } }));
  assert.equal(cdata.contents, '<x>'.repeat(100000));
});
