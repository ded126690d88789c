'use strict';
// Lists the addon's C++ sources for binding.gyp: every .cpp under src/.
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..');
const out = [];
const walk = (dir) => {
  for (const e of fs.readdirSync(path.join(root, dir), { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
    const rel = `${dir}/${e.name}`;
    if (e.isDirectory()) walk(rel);
    else if (e.name.endsWith('.cpp')) out.push(rel);
  }
};
walk('src');
process.stdout.write(out.join(' '));
