'use strict';
// The progress line on a terminal's standard error: files done of total,
// files and megabytes (10^6 bytes) per second, errors so far.

const INTERVAL_MS = 250;

class Progress {
  constructor(stream, total) {
    this.stream = stream;
    this.total = total;
    this.started = process.hrtime.bigint();
    this.files = 0;
    this.bytes = 0;
    this.errors = 0;
    this.shown = false;
    this.timer = setInterval(() => this.draw(), INTERVAL_MS);
    this.timer.unref();
  }

  update(files, bytes, errors) {
    this.files = files;
    this.bytes = bytes;
    this.errors = errors;
  }

  seconds() {
    return Number(process.hrtime.bigint() - this.started) / 1e9;
  }

  line() {
    const s = Math.max(this.seconds(), 1e-3);
    return `${this.files}/${this.total} files  ${(this.files / s).toFixed(1)} files/s  ` +
      `${(this.bytes / 1e6 / s).toFixed(1)} MB/s  ${this.errors} error${this.errors === 1 ? '' : 's'}`;
  }

  draw() {
    this.stream.write(`\r${this.line()}\x1b[K`);
    this.shown = true;
  }

  // Clears the line so that a message can be written in its place.
  clear() {
    if (this.shown) this.stream.write('\r\x1b[K');
    this.shown = false;
  }

  // Leaves the final figures on the terminal.
  stop() {
    clearInterval(this.timer);
    this.clear();
    this.stream.write(`${this.line()} in ${this.seconds().toFixed(2)} s\n`);
  }
}

module.exports = { Progress };
