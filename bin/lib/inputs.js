'use strict';
// Turns the PATH arguments into the ordered list of inputs: files as given,
// directories walked depth first in name order for *.xml files, '-' for
// standard input.

const fs = require('node:fs');
const path = require('node:path');

const XML_FILE = /\.xml$/i;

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

function readDir(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).sort(byName);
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
      return { dir, entries: readDir(dir), next: 0 };
    } catch (err) {
      out.push({ file: dir, error: { code: err.code || 'ReadFailed', message: err.message } });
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
    const full = path.join(frame.dir, entry.name);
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
    } else if (isFile && XML_FILE.test(entry.name)) {
      out.push({ file: full });
    }
  }
}

/** The inputs for the PATH arguments, in order: { file, stdin?, error? }. */
function expandPaths(paths) {
  const out = [];
  for (const p of paths) {
    if (p === '-') out.push({ file: '-', stdin: true });
    else if (isDirectory(p)) walk(p, out);
    else out.push({ file: p });
  }
  return out;
}

module.exports = { expandPaths, isDirectory };
