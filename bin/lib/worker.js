'use strict';
// Worker thread of the parse pool: answers each { id, tasks } message with
// { id, result }. The output text goes back as UTF-8 bytes whose memory is
// handed over, not copied, so that the main thread only writes it.

const { parentPort, workerData } = require('node:worker_threads');
const { runBatch } = require('./batch');

try {
  require('../../index.js');
  parentPort.postMessage({ ready: true });
} catch (err) {
  parentPort.postMessage({ fatal: `cannot load the edgar-xml module: ${err.message}` });
}

const encoder = new TextEncoder();

parentPort.on('message', ({ id, tasks }) => {
  const result = runBatch(tasks, workerData.format);
  const transfer = [];
  for (const s of result.segments) {
    s.text = encoder.encode(s.text);
    transfer.push(s.text.buffer);
  }
  parentPort.postMessage({ id, result }, transfer);
});
