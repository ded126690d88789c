'use strict';
// Worker thread of the parse pool: answers each { id, task } message with
// { id, result }. The output text goes back as UTF-8 bytes whose memory is
// handed over, not copied, so that the main thread only writes it.

const { parentPort, workerData } = require('node:worker_threads');
const { parseFile } = require('./parse-file');

try {
  require('../../index.js');
} catch (err) {
  parentPort.postMessage({ fatal: `cannot load the edgar-xml module: ${err.message}` });
}

const encoder = new TextEncoder();

parentPort.on('message', ({ id, task }) => {
  const result = parseFile(task, workerData.mode);
  if (typeof result.chunk === 'string') {
    result.chunk = encoder.encode(result.chunk);
    parentPort.postMessage({ id, result }, [result.chunk.buffer]);
  } else {
    parentPort.postMessage({ id, result });
  }
});
