'use strict';
// The CSV sheets, one per kind of document: holdings of information tables,
// one row per 13F primary document, entries of ownership tables, XBRL facts.
// RFC 4180: comma-separated, CRLF line ends, fields quoted when they hold a
// comma, a quote, a line break or space at either end; quotes doubled.
// Every sheet has the accession number, filled for documents read from a
// full submission: last, but for columns added to a sheet after it.

const { MAX_STRING_LENGTH } = require('node:buffer').constants;
const { Failure } = require('./failure');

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
  'otherManager', 'votingSole', 'votingShared', 'votingNone', 'accessionNumber',
];

// A document's rows are made as one string: rows that together would be
// longer than a string can hold fail the document (SheetTooLarge) rather
// than the run. `what` says what repeats on each row; first(rows, each)
// fails a document of `rows` rows that each repeat `each` characters before
// any row is made, add(out, line) a row that would be one too many.
function sheetTooLarge(what) {
  return new Failure('SheetTooLarge', `${what}, are longer than a JavaScript string can hold (${MAX_STRING_LENGTH} characters)`);
}

function rowsOf(what) {
  return {
    first(rows, each) {
      if (rows * each > MAX_STRING_LENGTH) throw sheetTooLarge(what);
    },
    add(out, line) {
      if (out.length + line.length > MAX_STRING_LENGTH) throw sheetTooLarge(what);
      return out + line;
    },
  };
}

const TABLE_SHEET = rowsOf("the rows of its holdings, each with the file's name");

function tableRows(file, result, accession) {
  TABLE_SHEET.first(result.entries.length, field(file).length);
  let out = '';
  for (const e of result.entries) {
    out = TABLE_SHEET.add(out, row([
      file, e.nameOfIssuer, e.titleOfClass, e.cusip, e.figi, e.value,
      e.sharesOrPrintAmount.amount, e.sharesOrPrintAmount.sharesOrPrintType,
      e.putCall, e.investmentDiscretion, e.otherManager.join(';'),
      e.votingAuthority.sole, e.votingAuthority.shared, e.votingAuthority.none, accession,
    ]));
  }
  return out;
}

const XBRL_COLUMNS = [
  'file', 'concept', 'value', 'decimals', 'unit', 'entity', 'segments',
  'instant', 'startDate', 'endDate', 'accessionNumber',
  'contextRef', 'typedMembers', 'scenarioMembers', 'text',
];

// The local part of a QName as the segments column has always written it:
// between the first colon and the next, '' for a name without a prefix.
function localPart(qname) {
  const colon = qname.indexOf(':');
  if (colon < 0) return '';
  const rest = qname.slice(colon + 1);
  const next = rest.indexOf(':');
  return next < 0 ? rest : rest.slice(0, next);
}

// Members as `dimension=member` pairs joined by ';'. A typed member's text
// can hold anything, so there '\' and ';' are escaped with a backslash.
function members(dimensions, kind, container) {
  let out = '';
  for (const d of dimensions) {
    if (d.kind !== kind || (container !== undefined && d.container !== container)) continue;
    const member = kind === 'typed' ? d.member.replace(/[\\;]/g, '\\$&') : localPart(d.member);
    out += `${out === '' ? '' : ';'}${localPart(d.dimension)}=${member}`;
  }
  return out;
}

// A context's fields, made once however many facts refer to it: those
// from entity to endDate, and those from contextRef to scenarioMembers.
function contextFields(doc, id) {
  const c = doc.contexts[id];
  if (c === undefined) return [',,,,', `${field(id)},,`];
  const { period, dimensions } = c;
  return [
    [c.entity.identifier, members(dimensions, 'explicit', 'segment'), period.instant, period.startDate, period.endDate].map(field).join(','),
    [id, members(dimensions, 'typed'), members(dimensions, 'explicit', 'scenario')].map(field).join(','),
  ];
}

// A unit as the unit column writes it: its first measure, or a divide's
// first numerator and denominator measures joined by '/'.
function unitText(unit) {
  if (unit.measures) return unit.measures.length > 0 ? unit.measures[0] : '';
  return `${unit.numerator[0] ?? ''}/${unit.denominator[0] ?? ''}`;
}

const XBRL_SHEET = rowsOf("the rows of its facts, each with its context's members");

// One row per fact of the instance's root (those in tuples are not rows),
// whether or not its context and unit exist. The text is written only for
// a value read as a number or a boolean: a value that stays text is the
// text already. A concept is an XML name and a number's string has no
// character to quote.
function xbrlRows(file, doc, accession) {
  // Rows repeat their context's fields, so a small instance can ask for
  // more text than a string holds: that is found before any row is made,
  // by counting exactly only when a bound says it might be.
  const contexts = new Map();
  let longest = 0;
  for (const id in doc.contexts) {
    const ctx = contextFields(doc, id);
    contexts.set(id, ctx);
    longest = Math.max(longest, ctx[0].length + ctx[1].length);
  }
  if (doc.facts.length * longest > MAX_STRING_LENGTH) {
    let repeated = 0;
    for (const f of doc.facts) {
      const ctx = contexts.get(f.contextRef);
      if (f.tuple === undefined && ctx !== undefined) repeated += ctx[0].length + ctx[1].length;
    }
    XBRL_SHEET.first(1, repeated);
  }
  const units = new Map();
  const start = field(file);
  const end = field(accession);
  let out = '';
  for (const f of doc.facts) {
    if (f.tuple !== undefined) continue;
    let ctx = contexts.get(f.contextRef);
    if (ctx === undefined) contexts.set(f.contextRef, ctx = contextFields(doc, f.contextRef));
    let unit;
    if (f.unitRef !== undefined) {
      unit = units.get(f.unitRef);
      if (unit === undefined) {
        const u = doc.units[f.unitRef];
        units.set(f.unitRef, unit = u === undefined ? '' : field(unitText(u)));
      }
    }
    const isText = typeof f.value === 'string';
    const line = [start, f.concept, isText ? field(f.value) : String(f.value), field(f.decimals), unit, ctx[0], end, ctx[1],
      isText ? '' : field(f.text)].join(',') + '\r\n';
    out = XBRL_SHEET.add(out, line);
  }
  return out;
}

const FORM13F_COLUMNS = [
  'file', 'submissionType', 'cik', 'filingManager', 'periodOfReport', 'reportCalendarOrQuarter',
  'reportType', 'isAmendment', 'amendmentNumber', 'amendmentType', 'tableEntryTotal',
  'tableValueTotal', 'otherIncludedManagersCount', 'signatureDate', 'accessionNumber',
];

function form13fRows(file, result, accession) {
  const { headerData: { submissionType, filerInfo }, formData: { coverPage, signatureBlock, summaryPage } } = result;
  const summary = summaryPage || {};
  return row([
    file, submissionType, filerInfo.filer.credentials.cik, coverPage.filingManager.name,
    filerInfo.periodOfReport, coverPage.reportCalendarOrQuarter, coverPage.reportType,
    coverPage.isAmendment, coverPage.amendmentNumber, coverPage.amendmentInfo && coverPage.amendmentInfo.amendmentType,
    summary.tableEntryTotal, summary.tableValueTotal, summary.otherIncludedManagersCount,
    signatureBlock.signatureDate, accession,
  ]);
}

// Value fields of an ownership table entry, by column: the path to the
// field, which is either a { value, footnoteIds } record or plain text.
const ENTRY_FIELDS = [
  ['securityTitle', 'securityTitle'],
  ['conversionOrExercisePrice', 'conversionOrExercisePrice'],
  ['transactionDate', 'transactionDate'],
  ['deemedExecutionDate', 'deemedExecutionDate'],
  ['transactionFormType', 'transactionCoding', 'formType'],
  ['transactionCode', 'transactionCoding', 'transactionCode'],
  ['equitySwapInvolved', 'transactionCoding', 'equitySwapInvolved'],
  ['transactionTimeliness', 'transactionTimeliness'],
  ['shares', 'transactionAmounts', 'shares'],
  ['pricePerShare', 'transactionAmounts', 'pricePerShare'],
  ['totalValue', 'transactionAmounts', 'totalValue'],
  ['acquiredDisposedCode', 'transactionAmounts', 'acquiredDisposedCode'],
  ['exerciseDate', 'exerciseDate'],
  ['expirationDate', 'expirationDate'],
  ['underlyingSecurityTitle', 'underlyingSecurity', 'title'],
  ['underlyingSecurityShares', 'underlyingSecurity', 'shares'],
  ['underlyingSecurityValue', 'underlyingSecurity', 'value'],
  ['sharesOwnedFollowingTransaction', 'postTransactionAmounts', 'sharesOwnedFollowingTransaction'],
  ['valueOwnedFollowingTransaction', 'postTransactionAmounts', 'valueOwnedFollowingTransaction'],
  ['directOrIndirectOwnership', 'ownershipNature', 'directOrIndirectOwnership'],
  ['natureOfOwnership', 'ownershipNature', 'natureOfOwnership'],
];

const OWNERSHIP_COLUMNS = [
  'file', 'documentType', 'periodOfReport', 'issuerCik', 'issuerName', 'issuerTradingSymbol',
  'reportingOwnerCiks', 'reportingOwnerNames', 'table', 'entry',
  ...ENTRY_FIELDS.map(([name]) => name), 'footnoteIds', 'accessionNumber',
];

function fieldValue(entry, path) {
  let v = entry;
  for (let i = 1; i < path.length && v !== undefined; i++) v = v[path[i]];
  return v !== null && typeof v === 'object' ? v.value : v;
}

// Every footnote id of an entry, each once, in the order met.
function footnoteIds(node, ids) {
  if (Array.isArray(node.footnoteIds)) for (const id of node.footnoteIds) ids.add(id);
  for (const key of Object.keys(node)) {
    const v = node[key];
    if (v !== null && typeof v === 'object' && !Array.isArray(v)) footnoteIds(v, ids);
  }
  return ids;
}

const OWNERSHIP_TABLES = [
  ['nonDerivativeTable', 'nonDerivative'],
  ['derivativeTable', 'derivative'],
];
const OWNERSHIP_ENTRIES = [['transactions', 'transaction'], ['holdings', 'holding']];

const OWNERSHIP_SHEET = rowsOf("the rows of its table entries, each with the document's issuer and reporting owners");

function ownershipRows(file, result, accession) {
  const { issuer, reportingOwners } = result;
  const document = [
    file, result.documentType, result.periodOfReport, issuer.cik, issuer.name, issuer.tradingSymbol,
    reportingOwners.map((o) => o.id.cik).join(';'), reportingOwners.map((o) => o.id.name ?? '').join(';'),
  ];
  let entries = 0;
  for (const [tableKey] of OWNERSHIP_TABLES) {
    if (result[tableKey]) for (const [listKey] of OWNERSHIP_ENTRIES) entries += result[tableKey][listKey].length;
  }
  OWNERSHIP_SHEET.first(entries, document.reduce((n, v) => n + field(v).length, 0));
  let out = '';
  for (const [tableKey, table] of OWNERSHIP_TABLES) {
    if (!result[tableKey]) continue;
    for (const [listKey, entryKind] of OWNERSHIP_ENTRIES) {
      for (const e of result[tableKey][listKey]) {
        out = OWNERSHIP_SHEET.add(out, row([
          ...document, table, entryKind, ...ENTRY_FIELDS.map((path) => fieldValue(e, path)),
          [...footnoteIds(e, new Set())].join(';'), accession,
        ]));
      }
    }
  }
  return out;
}

const SHEETS = {
  '13f': { header: row(FORM13F_COLUMNS), rows: form13fRows },
  '13f-table': { header: row(TABLE_COLUMNS), rows: tableRows },
  ownership: { header: row(OWNERSHIP_COLUMNS), rows: ownershipRows },
  xbrl: { header: row(XBRL_COLUMNS), rows: xbrlRows },
};

/** The header row of a kind's sheet. */
function csvHeader(kind) {
  return SHEETS[kind].header;
}

/** The data rows of one result of a kind; accession: of its submission. */
function csvRows(kind, file, result, accession) {
  return SHEETS[kind].rows(file, result, accession);
}

module.exports = { csvHeader, csvRows, csvField: field };
