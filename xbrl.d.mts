// Types for the ES module entry of edgar-xml/xbrl.
export * from './xbrl.js';
