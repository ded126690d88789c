// Types for the ES module entry: the same names as index.d.ts, without a
// default export.
export * from './index.js';
