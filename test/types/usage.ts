// Typical use from CommonJS TypeScript; compiled with --strict by types.test.js.
import {
  parseForm13F, parseForm13FTable, parseOwnershipForm, parseXbrl,
  type EdgarXmlError, type ErrorCode, type Fact, type FootnotedValue, type TypedValue,
} from 'edgar-xml';

declare const xml: string;

const { entries } = parseForm13FTable(xml);
const total: number = entries.reduce((sum, e) => sum + e.value, 0);
const putCalls: string[] = entries.flatMap((e) => (e.putCall === undefined ? [] : [e.putCall]));
const managers: number[] = entries[0]?.otherManager ?? [];

const submission = parseForm13F(xml);
const quarter: string = submission.formData.coverPage.reportCalendarOrQuarter;
const valueTotal: number | undefined = submission.formData.summaryPage?.tableValueTotal;
const zip: string = submission.formData.coverPage.filingManager.address.zipCode;

const form4 = parseOwnershipForm(xml);
const owners: string[] = form4.reportingOwners.map((o) => o.id.cik);
const shares: TypedValue | undefined =
  form4.nonDerivativeTable?.transactions[0]?.transactionAmounts?.shares?.value;
const total2: FootnotedValue | undefined =
  form4.derivativeTable?.transactions[0]?.transactionAmounts?.totalValue;
const flag: boolean | undefined = form4.aff10B5One;

function numeric(f: Fact): number | null {
  return typeof f.value === 'number' ? f.value : null;
}
const revenues = parseXbrl(xml).facts
  .filter((f) => f.concept === 'Revenues' && f.context.segments.length === 0)
  .map((f) => ({ end: f.context.period.endDate, usd: numeric(f), unit: f.unit, decimals: f.decimals }));

try {
  parseXbrl(xml);
} catch (e) {
  const err = e as EdgarXmlError;
  const code: ErrorCode = err.code;
  const message: string = code === 'GenericFailure' ? err.message : '';
  void message;
}

// A non-derivative transaction has no total value.
// @ts-expect-error
form4.nonDerivativeTable?.transactions[0]?.transactionAmounts?.totalValue;
// @ts-expect-error
parseXbrl(42);

export { total, putCalls, managers, quarter, valueTotal, zip, owners, shares, total2, flag, revenues };
