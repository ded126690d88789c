// ES module entry of edgar-xml/xbrl.
import { createRequire } from 'node:module';

export const { parseXbrlInstance } = createRequire(import.meta.url)('./xbrl.js');
