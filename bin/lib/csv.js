'use strict';
// Flattens information tables and XBRL facts into CSV rows (RFC 4180:
// comma-separated, CRLF line ends, fields quoted when they hold a comma, a
// quote, a line break or space at either end; quotes doubled inside).

const NEEDS_QUOTES = /[",\r\n]|^\s|\s$/;

function field(v) {
  if (v === undefined || v === null) return '';
  const s = String(v);
  return NEEDS_QUOTES.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
}

function row(values) {
  return values.map(field).join(',') + '\r\n';
}

const TABLE_COLUMNS = [
  'file', 'nameOfIssuer', 'titleOfClass', 'cusip', 'figi', 'value',
  'sharesOrPrintAmount', 'sharesOrPrintType', 'putCall', 'investmentDiscretion',
  'otherManager', 'votingSole', 'votingShared', 'votingNone',
];

function tableRows(file, result) {
  let out = '';
  for (const e of result.entries) {
    out += row([
      file, e.nameOfIssuer, e.titleOfClass, e.cusip, e.figi, e.value,
      e.sharesOrPrintAmount.amount, e.sharesOrPrintAmount.sharesOrPrintType,
      e.putCall, e.investmentDiscretion, e.otherManager.join(';'),
      e.votingAuthority.sole, e.votingAuthority.shared, e.votingAuthority.none,
    ]);
  }
  return out;
}

const XBRL_COLUMNS = [
  'file', 'concept', 'value', 'decimals', 'unit', 'entity', 'segments',
  'instant', 'startDate', 'endDate',
];

function xbrlRows(file, result) {
  let out = '';
  for (const f of result.facts) {
    const { entity, segments, period } = f.context;
    out += row([
      file, f.concept, f.value, f.decimals, f.unit, entity,
      segments.map((s) => `${s.dimension}=${s.member}`).join(';'),
      period.instant, period.startDate, period.endDate,
    ]);
  }
  return out;
}

const SHEETS = {
  '13f-table': { header: row(TABLE_COLUMNS), rows: tableRows },
  xbrl: { header: row(XBRL_COLUMNS), rows: xbrlRows },
};

/** The header row for a kind that has a CSV form. */
function csvHeader(kind) {
  return SHEETS[kind].header;
}

/** The data rows of one result of a kind that has a CSV form. */
function csvRows(kind, file, result) {
  return SHEETS[kind].rows(file, result);
}

module.exports = { csvHeader, csvRows, csvField: field };
