'use strict';
// Tells the kind of a filing from its root element and the root's children,
// with a light scan of the markup that stops at the first telling element.
// The scan does not check well-formedness: the module's XML reader does that
// when the document is parsed.

// Children of the root that identify a kind on sight.
const CHILD_KIND = new Map([
  ['infoTable', '13f-table'],
  ['headerData', '13f'],
  ['formData', '13f'],
  ['documentType', 'ownership'],
  ['issuer', 'ownership'],
  ['reportingOwner', 'ownership'],
  ['context', 'xbrl'],
  ['unit', 'xbrl'],
]);

// Root names that decide when no child did (an empty table, a document cut
// short before its first telling child).
const ROOT_KIND = new Map([
  ['informationTable', '13f-table'],
  ['edgarSubmission', '13f'],
  ['ownershipDocument', 'ownership'],
]);

const NAME = /[^\s/>]*/y;
const TAG_END = /["'>]/g;
const DOCTYPE_MARK = /[[\]>"']/g;

function localName(qname) {
  const colon = qname.indexOf(':');
  return colon < 0 ? qname : qname.slice(colon + 1);
}

// Index just past the '>' that closes the tag opened at `from`, honouring
// quoted attribute values; -1 when the text ends first.
function tagEnd(text, from) {
  TAG_END.lastIndex = from;
  for (;;) {
    const m = TAG_END.exec(text);
    if (!m) return -1;
    if (m[0] === '>') return m.index + 1;
    const close = text.indexOf(m[0], m.index + 1);
    if (close < 0) return -1;
    TAG_END.lastIndex = close + 1;
  }
}

// Index just past a document type declaration, brackets of an internal
// subset included; -1 when it never ends.
function doctypeEnd(text, from) {
  let i = from;
  let inSubset = false;
  for (;;) {
    DOCTYPE_MARK.lastIndex = i;
    const hit = DOCTYPE_MARK.exec(text);
    if (!hit) return -1;
    const c = hit[0];
    if (c === '"' || c === "'") {
      const close = text.indexOf(c, hit.index + 1);
      if (close < 0) return -1;
      i = close + 1;
    } else if (c === '[') {
      inSubset = true;
      i = hit.index + 1;
    } else if (c === ']') {
      inSubset = false;
      i = hit.index + 1;
    } else if (!inSubset) {
      return hit.index + 1;
    } else {
      i = hit.index + 1;
    }
  }
}

// Index just past markup that starts with '<!' or '<?' at `lt`; -1 when the
// text ends first.
function skipDeclaration(text, lt) {
  let end;
  if (text.startsWith('<!--', lt)) end = text.indexOf('-->', lt + 4) + 3;
  else if (text.startsWith('<![CDATA[', lt)) end = text.indexOf(']]>', lt + 9) + 3;
  else if (text[lt + 1] === '?') end = text.indexOf('?>', lt + 2) + 2;
  else return doctypeEnd(text, lt + 2);
  return end < lt + 3 ? -1 : end;
}

// The scan of detectKind; with `partial` (text is only the document's
// start), undefined when the text ends before the answer is certain.
function scanKind(text, partial) {
  let root = null;
  let depth = 0;
  let i = 0;
  for (;;) {
    const lt = text.indexOf('<', i);
    if (lt < 0 || lt + 1 >= text.length) return partial ? undefined : rootKind(root);
    const c = text[lt + 1];
    if (c === '!' || c === '?') {
      i = skipDeclaration(text, lt);
      if (i < 0) return partial ? undefined : rootKind(root);
      continue;
    }
    i = tagEnd(text, lt + 1);
    if (i < 0) return partial ? undefined : rootKind(root);
    if (c === '/') {
      depth -= 1;
      if (depth <= 0) break; // the root is closed: nothing more to learn
      continue;
    }
    NAME.lastIndex = lt + 1;
    const name = localName(NAME.exec(text)[0]);
    if (depth === 0) {
      if (root !== null) break; // a second root: not a document of ours
      root = name;
      if (name === 'xbrl') return 'xbrl';
    } else if (depth === 1 && CHILD_KIND.has(name)) {
      return CHILD_KIND.get(name);
    }
    if (text[i - 2] !== '/') depth += 1;
  }
  return rootKind(root);
}

function rootKind(root) {
  return root !== null && ROOT_KIND.has(root) ? ROOT_KIND.get(root) : null;
}

/**
 * The kind of the document ('13f', '13f-table', 'ownership', 'xbrl'), or
 * null when it is none of them.
 */
function detectKind(text) {
  return scanKind(text, false);
}

/**
 * detectKind's answer for a document of which `start` is the beginning (cut
 * at a character), or undefined when the rest of it could change the answer.
 */
function detectKindFromStart(start) {
  return scanKind(start, true);
}

module.exports = { detectKind, detectKindFromStart };
