#!/usr/bin/env node
'use strict';
// Builds the addon with node-gyp. When the running Node.js ships its own
// headers (distribution packages and official tarballs do), node-gyp is
// pointed at them so that the build never downloads anything.
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

function localNodeDir() {
  const prefix = path.resolve(path.dirname(process.execPath), '..');
  const include = path.join(prefix, 'include', 'node');
  const ok = ['node_api.h', 'common.gypi'].every((f) => fs.existsSync(path.join(include, f)));
  return ok ? prefix : null;
}

function nodeGyp() {
  const fromNpm = process.env.npm_config_node_gyp;
  if (fromNpm && fs.existsSync(fromNpm)) return fromNpm;
  return require.resolve('node-gyp/bin/node-gyp.js');
}

const args = [nodeGyp(), 'rebuild', ...process.argv.slice(2)];
const nodedir = process.env.npm_config_nodedir || localNodeDir();
if (nodedir && !args.some((a) => a.startsWith('--nodedir'))) args.push(`--nodedir=${nodedir}`);
const run = spawnSync(process.execPath, args, { stdio: 'inherit', cwd: path.resolve(__dirname, '..') });
process.exit(run.status === null ? 1 : run.status);
