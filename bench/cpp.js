'use strict';
// Builds and runs the C++ benchmark of the XML reader against pugixml. The
// pugixml headers come from Debian's libpugixml-dev, installed here when
// missing (the benchmark is the only user of it).
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..');

function havePugixml() {
  return ['/usr/include/pugixml.hpp', '/usr/local/include/pugixml.hpp'].some((f) => fs.existsSync(f));
}

function installPugixml(log) {
  if (havePugixml()) return true;
  if (typeof process.getuid !== 'function' || process.getuid() !== 0 || !fs.existsSync('/usr/bin/apt-get')) return false;
  log('installing libpugixml-dev (apt-get) for the C++ benchmark ...');
  const sh = 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libpugixml-dev';
  const r = spawnSync('sh', ['-c', sh], { stdio: ['ignore', 'ignore', 'inherit'] });
  return r.status === 0 && havePugixml();
}

// Compiles the benchmark; returns the binary's path, or throws with the
// compiler's output.
function build() {
  const out = path.join(root, 'build', 'bench');
  fs.mkdirSync(out, { recursive: true });
  const bin = path.join(out, 'xml_reader_bench');
  const xmlSources = fs.readdirSync(path.join(root, 'src', 'xml')).filter((f) => f.endsWith('.cpp')).map((f) => path.join(root, 'src', 'xml', f));
  const cxx = process.env.CXX || 'g++';
  const args = ['-std=c++20', '-O3', '-DNDEBUG', '-Wall', '-Wextra', '-Werror', `-I${path.join(root, 'src')}`,
    path.join(__dirname, 'cpp', 'xml_reader_bench.cpp'), ...xmlSources, '-lpugixml', '-o', bin];
  const r = spawnSync(cxx, args, { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`building the C++ benchmark failed:\n${r.stderr || r.error}`);
  return bin;
}

// inputs: [{ name, path }]. Returns [{ name, bytes, docs, ours, pugixml }].
function runCpp(inputs, rounds, log) {
  if (!installPugixml(log)) {
    log('pugixml is not available: C++ benchmark skipped');
    return null;
  }
  const bin = build();
  // A process per workload: what one parse leaves in the allocator (a
  // raised mmap threshold after a 50 MB document, memory kept for reuse)
  // moved both readers' later times by up to 2.5x, in opposite directions.
  return inputs.map((i) => {
    const r = spawnSync(bin, [String(rounds), `${i.name}=${i.path}`], { encoding: 'utf8', maxBuffer: 1 << 24 });
    if (r.status !== 0) throw new Error(`C++ benchmark failed:\n${r.stderr}`);
    return JSON.parse(r.stdout.trim());
  });
}

module.exports = { runCpp };
