// The ES module entry from TypeScript: the four named functions, no default.
import { parseXbrl, parseForm13FTable, type XbrlInstance } from 'edgar-xml';
import * as edgar from 'edgar-xml';

declare const xml: string;

const facts: XbrlInstance['facts'] = parseXbrl(xml).facts;
const count: number = parseForm13FTable(xml).entries.length + facts.length;
const names: Array<keyof typeof edgar> = ['parseForm13F', 'parseForm13FTable', 'parseOwnershipForm', 'parseXbrl'];

// @ts-expect-error: the ES module entry has no default export
import whole from 'edgar-xml';

export { count, names, whole };
