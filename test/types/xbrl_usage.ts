// edgar-xml/xbrl from CommonJS TypeScript; compiled with --strict by types.test.js.
import { parseXbrlInstance, type XbrlContext, type XbrlInstanceFact } from 'edgar-xml/xbrl';

declare const xml: string;

const doc = parseXbrlInstance(xml);
const totals = doc.facts
  .filter((f: XbrlInstanceFact) => f.concept === 'Revenues' && !f.nil)
  .map((f) => {
    const context: XbrlContext | undefined = doc.contexts[f.contextRef];
    const typed = context?.dimensions.filter((d) => d.kind === 'typed').map((d) => d.member) ?? [];
    const explicitNs = context?.dimensions.flatMap((d) => (d.kind === 'explicit' ? [d.memberNamespace] : [])) ?? [];
    const unit = f.unitRef === undefined ? undefined : doc.units[f.unitRef]?.measures?.[0];
    return { text: f.text, value: f.value, typed, explicitNs, unit, end: context?.period.endDate };
  });
const cik: string | undefined = doc.dei.cik;
const noted: string[] = doc.footnotes.flatMap((n) => n.factIds);

// @ts-expect-error: a typed member has no member namespace
doc.contexts.c?.dimensions.filter((d) => d.kind === 'typed')[0]?.memberNamespace;

export { totals, cik, noted };
