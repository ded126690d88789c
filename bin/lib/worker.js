'use strict';
// Worker thread of the parse pool: answers each { id, task } message with
// { id, result }.

const { parentPort, workerData } = require('node:worker_threads');
const { parseFile } = require('./parse-file');

try {
  require('../../index.js');
} catch (err) {
  parentPort.postMessage({ fatal: `cannot load the edgar-xml module: ${err.message}` });
}

parentPort.on('message', ({ id, task }) => {
  parentPort.postMessage({ id, result: parseFile(task, workerData.mode) });
});
