// ES module entry: the same four functions as the CommonJS module.
import { createRequire } from 'node:module';

const edgar = createRequire(import.meta.url)('./index.js');

export const { parseForm13F, parseForm13FTable, parseOwnershipForm, parseXbrl } = edgar;
