'use strict';
// Turns the PATH arguments into the inputs of a run, in order: files as
// given, directories walked depth first in name order, '-' for standard
// input, and the members of tar archives as the archive is read.

const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { Readable } = require('node:stream');
const { isArchive, members, peek } = require('./archive');
const { failure, tooLarge } = require('./failure');

// Names taken from a directory or an archive: documents, submissions (the
// .txt of a filing, the .nc of the daily feed), their gzip forms, archives.
const ARCHIVE_NAME = /\.(?:tar|tgz|tar\.gz)$/i;
const DOCUMENT_NAME = /\.xml(?:\.gz)?$/i;
const SUBMISSION_NAME = /\.(?:txt|nc)(?:\.gz)?$/i;
const GZIP_NAME = /\.gz$/i;

function byName(a, b) {
  return a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
}

function statOrNull(p) {
  try {
    return fs.statSync(p);
  } catch {
    return null;
  }
}

function isDirectory(p) {
  const st = p === '-' ? null : statOrNull(p);
  return st !== null && st.isDirectory();
}

/**
 * Whether a PATH is read as a stream, as standard input is: '-', a FIFO
 * (what `<(command)` names) or a device, whose bytes can be read only once,
 * in order, and may never end.
 */
function isStream(p) {
  if (p === '-') return true;
  const st = statOrNull(p);
  return st !== null && !st.isFile() && !st.isDirectory();
}

/**
 * A readable stream of a PATH other than '-' that isStream(). A FIFO is
 * read as a pipe, without blocking: a read of the thread pool that waits
 * for a writer would keep the process from ending, even by a signal.
 */
function openStream(p) {
  let fd;
  try {
    if (!fs.statSync(p).isFIFO()) return fs.createReadStream(p);
    fd = fs.openSync(p, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  } catch (err) {
    return new Readable({ read() { this.destroy(err); } });
  }
  return new net.Socket({ fd, readable: true, writable: false });
}

function readDir(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).sort(byName);
}

/**
 * How a file found in a directory or an archive is read, by its name:
 * { hint } for a document (hint null) or a submission ('submission'),
 * { archive: true } for a possible archive, null for a name not taken.
 */
function byFileName(name) {
  if (ARCHIVE_NAME.test(name)) return { archive: true };
  if (DOCUMENT_NAME.test(name)) return { hint: null, archive: GZIP_NAME.test(name) };
  if (SUBMISSION_NAME.test(name)) return { hint: 'submission', archive: GZIP_NAME.test(name) };
  return null;
}

// An explicit stack instead of recursion: the depth of a tree is not ours
// to bound. Directories reached twice (through links) are walked once.
function walk(root, out) {
  const seen = new Set();
  const enter = (dir) => {
    let real;
    try {
      real = fs.realpathSync(dir);
      if (seen.has(real)) return null;
      seen.add(real);
      // The names found are joined to the directory as it is normalized
      // once here, rather than normalizing every path: readdir() gives no
      // '.', '..' or separators.
      return { prefix: path.join(dir, 'x').slice(0, -1), entries: readDir(dir), next: 0 };
    } catch (err) {
      out.push({ file: dir, error: { code: err.code || 'ReadFailed', message: err.message.replace(`${err.code}: `, '') } });
      return null;
    }
  };
  const stack = [];
  const top = enter(root);
  if (top) stack.push(top);
  while (stack.length > 0) {
    const frame = stack[stack.length - 1];
    if (frame.next >= frame.entries.length) {
      stack.pop();
      continue;
    }
    const entry = frame.entries[frame.next++];
    const full = frame.prefix + entry.name;
    let isDir = entry.isDirectory();
    let isFile = entry.isFile();
    if (entry.isSymbolicLink()) {
      const st = statOrNull(full);
      isDir = st !== null && st.isDirectory();
      isFile = st !== null && st.isFile();
    }
    if (isDir) {
      const sub = enter(full);
      if (sub) stack.push(sub);
    } else if (isFile) {
      const how = byFileName(entry.name);
      if (how !== null) out.push({ file: full, path: full, named: false, ...how });
    }
  }
}

/**
 * The inputs for the PATH arguments, in order: { file, path?, stream?,
 * named, hint?, archive?, error? }; stream: read as a stream (isStream());
 * archive: a tar, or to be checked for one (a .gz found in a directory).
 */
function expandPaths(paths) {
  const out = [];
  for (const p of paths) {
    if (isStream(p)) out.push({ file: p, stream: true, named: true, archive: true });
    else if (isDirectory(p)) walk(p, out);
    else out.push({ file: p, path: p, named: true, hint: null, archive: isArchive(p) });
  }
  return out;
}

// The tasks of an archive's members, named ARCHIVE/MEMBER.
async function* memberTasks(file, source, kind) {
  try {
    for await (const m of members(source)) {
      const name = `${file}/${m.name}`;
      const how = byFileName(m.name);
      if (m.tooLarge !== undefined) yield { file: name, error: failure(tooLarge(m.tooLarge)) };
      else if (m.link !== undefined) yield { file: name, skip: `a ${m.link === 'link' ? 'hard' : 'symbolic'} link, which is not followed` };
      else if (how === null) yield { file: name, skip: 'not a name of the files read (.xml, .txt, .nc or their .gz forms)' };
      else if (ARCHIVE_NAME.test(m.name)) yield { file: name, skip: 'an archive inside an archive is not read' };
      else yield { file: name, data: m.data, named: false, hint: how.hint, kind };
    }
  } catch (err) {
    yield { file, error: { code: 'BadArchive', message: `the archive cannot be read further: ${err.message}` } };
  }
}

/** The task of a PATH read as a stream, when it is not an archive. */
async function streamTask(file, readAll, kind) {
  try {
    return { file, data: await readAll(), named: true, hint: null, kind };
  } catch (err) {
    return { file, error: failure(err) };
  }
}

/**
 * The tasks of a run, one per file or archive member, in order, as lists:
 * the files of a run of inputs that are neither streams nor archives come
 * as one list, so that a walk of many files costs no step of the generator
 * per file. opened(file): the first bytes and the rest of a PATH read as a
 * stream (see peek()).
 */
async function* tasksOf(inputs, { kind, opened }) {
  let files = [];
  for (const input of inputs) {
    if (input.error) {
      files.push({ file: input.file, error: input.error });
      continue;
    }
    if (!input.stream && !(input.archive && (input.named || isArchive(input.path)))) {
      files.push({ file: input.file, path: input.path, named: input.named, hint: input.hint, kind });
      continue;
    }
    if (files.length > 0) yield files;
    files = [];
    if (input.stream) {
      const { head, readAll, stream } = await opened(input.file);
      if (isArchive(head)) for await (const task of memberTasks(input.file, { head, stream: stream() }, kind)) yield [task];
      else yield [await streamTask(input.file, readAll, kind)];
    } else {
      for await (const task of memberTasks(input.file, input.path, kind)) yield [task];
    }
  }
  if (files.length > 0) yield files;
}

// A batch holds up to BATCH_FILES files named by path (fewer when there
// are few left, so that the workers share the last ones), or archive
// members up to BATCH_BYTES. The first two batches per worker, made while
// the workers start and the main thread may read some itself, are smaller;
// later ones may hold up to GROWN_FILES, so that fewer messages (and
// wake-ups) go between the processes.
const BATCH_FILES = 32;
const GROWN_FILES = 128;
const BATCH_BYTES = 1 << 20;

/**
 * A function that resolves to the next batch of tasks from `source` (of
 * which `paths` name files to read), or null at the end.
 */
function batchesOf(source, paths, workers) {
  let left = paths;
  let made = 0;
  let list = []; // tasks from the source not yet in a batch
  let at = 0;
  return async () => {
    const batch = [];
    let bytes = 0;
    const most = made++ < 2 * workers ? BATCH_FILES : GROWN_FILES;
    for (;;) {
      const wanted = bytes > 0 ? 4 * BATCH_FILES : Math.max(1, Math.min(most, Math.ceil(left / (workers * 2))));
      if (batch.length >= wanted || bytes >= BATCH_BYTES) break;
      if (at === list.length) {
        const { value, done } = await source.next();
        if (done) break;
        list = value;
        at = 0;
        continue;
      }
      const value = list[at++];
      batch.push(value);
      if (value.data !== undefined) bytes += value.data.length;
      else left -= 1;
    }
    return batch.length > 0 ? batch : null;
  };
}

module.exports = { expandPaths, isDirectory, isStream, openStream, tasksOf, batchesOf, isArchive, peek, streamTask };
