// The ES module entry of edgar-xml/xbrl from TypeScript.
import { parseXbrlInstance, type XbrlInstanceDocument } from 'edgar-xml/xbrl';

declare const xml: string;

const doc: XbrlInstanceDocument = parseXbrlInstance(xml);
const ids: string[] = Object.keys(doc.contexts);

// @ts-expect-error: the module has no default export
import whole from 'edgar-xml/xbrl';

export { ids, whole };
