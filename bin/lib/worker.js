'use strict';
// Worker process of the parse pool (`node worker.js FORMAT`): answers each
// { id, tasks } message (tasks as batch.js packTasks() makes them) with
// { id, result }, each segment's output already made as bytes, so that the
// command only writes them. Processes
// rather than threads of one process: threads that allocate and free heaps
// of many megabytes contend in the kernel for the address space they share.

const { sendSync, serve, Utf8 } = require('./frames');
const { runBatch, unpackTasks } = require('./batch');

// The command handles the signals and ends its workers; a Ctrl-C at a
// terminal reaches the whole process group.
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => {});

try {
  require('../../index.js');
} catch (err) {
  sendSync(1, { fatal: `cannot load the edgar-xml module: ${err.message}` });
  process.exit(1);
}
sendSync(1, { ready: true });

const format = process.argv[2];
serve(({ id, tasks }) => {
  const result = runBatch(unpackTasks(tasks), format);
  for (const s of result.segments) {
    s.chunks = new Utf8(s.chunks, true);
    // The documents a segment holds are named only where a CSV written
    // to one stream may turn its rows away.
    if (format !== 'csv') s.files = [];
  }
  return { id, result };
});
