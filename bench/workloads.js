'use strict';
// The benchmark's workloads: which function reads them and how their
// documents are generated. Sizes shrink for --smoke, which only checks that
// everything still runs and agrees.
const { infoTable } = require('./generate/info_table');
const { xbrlInstance } = require('./generate/xbrl');
const { ownershipDocument } = require('./generate/ownership');
const { primaryDocument } = require('./generate/form13f');

function workloads({ smoke = false, quick = false } = {}) {
  const n = (full, tiny) => (smoke ? tiny : full);
  const smallForms = n(quick ? 2000 : 10000, 20);
  return [
    { name: 'table-1k', fn: 'parseForm13FTable', docs: () => [infoTable({ holdings: n(1000, 50) })] },
    { name: 'table-20k', fn: 'parseForm13FTable', docs: () => [infoTable({ holdings: n(20000, 200) })] },
    { name: 'table-20k-ns1', fn: 'parseForm13FTable', docs: () => [infoTable({ holdings: n(20000, 200), prefix: 'ns1' })] },
    { name: 'table-100k', fn: 'parseForm13FTable', docs: () => [infoTable({ holdings: n(100000, 1000) })] },
    { name: 'xbrl-5k', fn: 'parseXbrl', docs: () => [xbrlInstance({ facts: n(5000, 100), contexts: n(500, 10) })] },
    { name: 'xbrl-50k', fn: 'parseXbrl', docs: () => [xbrlInstance({ facts: n(50000, 1000), contexts: n(5000, 100) })] },
    {
      name: 'form4-large',
      fn: 'parseOwnershipForm',
      docs: () => [ownershipDocument({ transactions: n(1500, 15), holdings: n(300, 3), derivatives: n(200, 2), footnotes: 80 })],
    },
    {
      name: `form4-small-x${smallForms >= 1000 ? `${smallForms / 1000}k` : smallForms}`,
      fn: 'parseOwnershipForm',
      perCall: true,
      docs: () => Array.from({ length: smallForms }, (_, i) => ownershipDocument({ transactions: 3, holdings: 1, derivatives: 1, footnotes: 3, seed: 1000 + i })),
    },
    { name: 'form13f-managers', fn: 'parseForm13F', docs: () => [primaryDocument({ managers: n(1000, 20) })] },
  ];
}

module.exports = { workloads };
