'use strict';
// The progress line on a terminal's standard error: files done (of the
// total, when no archive makes it unknown), files and megabytes (10^6
// bytes) per second, failures so far.

const INTERVAL_MS = 250;

class Progress {
  constructor(stream, total) {
    this.stream = stream;
    this.total = total;
    this.started = process.hrtime.bigint();
    this.stats = { files: 0, bytes: 0, failed: 0 };
    this.shown = false;
    this.timer = setInterval(() => this.draw(), INTERVAL_MS);
    this.timer.unref();
  }

  update(stats) {
    this.stats = stats;
  }

  line() {
    const { files, bytes, failed } = this.stats;
    const s = Math.max(Number(process.hrtime.bigint() - this.started) / 1e9, 1e-3);
    return `${files}${this.total === null ? '' : `/${this.total}`} files  ${(files / s).toFixed(1)} files/s  ` +
      `${(bytes / 1e6 / s).toFixed(1)} MB/s  ${failed} failed`;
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

  stop() {
    clearInterval(this.timer);
    this.clear();
  }
}

module.exports = { Progress };
