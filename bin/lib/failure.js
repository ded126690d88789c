'use strict';
// Failures of the command's own, each with its code, and the one form in
// which every failure is reported: { code, message }.

const { MAX_STRING_LENGTH } = require('node:buffer').constants;

// The most bytes read for one document: a UTF-8 text of twice as many
// bytes as a string holds characters may still fit one, no larger one.
const MAX_BYTES = 2 * MAX_STRING_LENGTH;

class Failure extends Error {
  constructor(code, message) {
    super(message);
    this.code = code;
  }
}

function tooLarge(size) {
  return new Failure('FileTooLarge',
    `${size} bytes: the text is longer than a JavaScript string can hold (${MAX_STRING_LENGTH} characters)`);
}

/** { code, message } of any error: ours, the module's or the system's. */
function failure(err) {
  const code = err && err.code ? String(err.code) : 'Error';
  let message = err && err.message !== undefined ? String(err.message) : String(err);
  // System errors start their message with their code.
  if (message.startsWith(`${code}: `)) message = message.slice(code.length + 2);
  return { code, message };
}

module.exports = { Failure, failure, tooLarge, MAX_BYTES };
