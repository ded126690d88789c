'use strict';
// fast-xml-parser plus the mapping code that turns its generic tree into the
// module's Form 13F results: what a Node.js user writes without the module.
const { XMLParser } = require('fast-xml-parser');
const { readI32, readI64, readBool, managerNumbers } = require('./values');

const first = (v) => (Array.isArray(v) ? v[0] : v);
const list = (v) => (v === undefined ? [] : Array.isArray(v) ? v : [v]);
// An element's text: absent for an empty element or one holding elements.
const text = (v) => {
  v = first(v);
  return typeof v === 'string' && v !== '' ? v : undefined;
};
const element = (v) => {
  v = first(v);
  return v === undefined ? undefined : typeof v === 'object' ? v : {};
};
const rootOf = (doc) => {
  for (const k of Object.keys(doc)) if (k[0] !== '?') return element(doc[k]) || {};
  return {};
};
const put = (o, k, v) => {
  if (v !== undefined) o[k] = v;
};

const tableParser = new XMLParser({
  removeNSPrefix: true,
  parseTagValue: false,
  isArray: (name) => name === 'infoTable' || name === 'otherManager',
});

function holding(e) {
  const nameOfIssuer = text(e.nameOfIssuer);
  const titleOfClass = text(e.titleOfClass);
  const cusip = text(e.cusip);
  if (nameOfIssuer === undefined || titleOfClass === undefined || cusip === undefined) return undefined;
  const figi = text(e.figi);
  const value = readI64(text(e.value));
  const s = element(e.shrsOrPrnAmt);
  if (value === undefined || s === undefined) return undefined;
  const amount = readI64(text(s.sshPrnamt));
  const sharesOrPrintType = text(s.sshPrnamtType);
  if (amount === undefined || sharesOrPrintType === undefined) return undefined;
  const putCall = text(e.putCall);
  const investmentDiscretion = text(e.investmentDiscretion);
  if (investmentDiscretion === undefined) return undefined;
  const otherManager = managerNumbers(list(e.otherManager).map(text).filter((t) => t !== undefined));
  const v = element(e.votingAuthority);
  if (v === undefined) return undefined;
  const sole = readI32(text(v.Sole));
  const shared = readI32(text(v.Shared));
  const none = readI32(text(v.None));
  if (sole === undefined || shared === undefined || none === undefined) return undefined;
  const o = { nameOfIssuer, titleOfClass, cusip };
  put(o, 'figi', figi);
  o.value = value;
  o.sharesOrPrintAmount = { amount, sharesOrPrintType };
  put(o, 'putCall', putCall);
  o.investmentDiscretion = investmentDiscretion;
  o.otherManager = otherManager;
  o.votingAuthority = { sole, shared, none };
  return o;
}

function parseForm13FTable(xml) {
  const root = rootOf(tableParser.parse(xml));
  const entries = [];
  for (const e of list(root.infoTable)) {
    const h = typeof e === 'object' ? holding(e) : undefined;
    if (h !== undefined) entries.push(h);
  }
  return { entries };
}

const primaryParser = new XMLParser({
  removeNSPrefix: true,
  parseTagValue: false,
  isArray: (name) => ['otherManagers2Info', 'otherManager2', 'documents', 'document'].includes(name),
});

function required(o, k) {
  const t = text(o[k]);
  if (t === undefined) throw new Error(`${k} not found`);
  return t;
}
function requiredElement(o, k) {
  const e = element(o[k]);
  if (e === undefined) throw new Error(`${k} not found`);
  return e;
}

function otherManager(parent) {
  const m = element(parent.otherManager);
  if (m === undefined) return undefined;
  const o = {};
  put(o, 'cik', text(m.cik));
  put(o, 'name', text(m.name));
  put(o, 'form13FFileNumber', text(m.form13FFileNumber));
  put(o, 'crdNumber', readI32(text(m.crdNumber)));
  put(o, 'secFileNumber', text(m.secFileNumber));
  return o;
}

function headerData(root) {
  const h = requiredElement(root, 'headerData');
  const submissionType = required(h, 'submissionType');
  const f = requiredElement(h, 'filerInfo');
  const filerInfo = { liveTestFlag: required(f, 'liveTestFlag') };
  const flags = element(f.flags);
  if (flags) {
    const o = {};
    put(o, 'confirmingCopyFlag', readBool(text(flags.confirmingCopyFlag)));
    put(o, 'returnCopyFlag', readBool(text(flags.returnCopyFlag)));
    put(o, 'overrideInternetFlag', readBool(text(flags.overrideInternetFlag)));
    filerInfo.flags = o;
  }
  const filer = requiredElement(f, 'filer');
  const cred = requiredElement(filer, 'credentials');
  filerInfo.filer = { credentials: { cik: required(cred, 'cik'), ccc: required(cred, 'ccc') } };
  put(filerInfo.filer, 'fileNumber', text(filer.fileNumber));
  const contact = element(f.contact);
  if (contact) {
    const o = {};
    put(o, 'name', text(contact.contactName));
    put(o, 'phoneNumber', text(contact.contactPhoneNumber));
    put(o, 'emailAddress', text(contact.contactEmailAddress));
    filerInfo.contact = o;
  }
  const n = element(f.notifications);
  if (n) {
    filerInfo.notifications = {};
    put(filerInfo.notifications, 'emailAddress', text(n.emailAddress));
  }
  filerInfo.periodOfReport = required(f, 'periodOfReport');
  put(filerInfo, 'denovoRequest', readBool(text(f.denovoRequest)));
  return { submissionType, filerInfo };
}

function coverPage(fd) {
  const c = requiredElement(fd, 'coverPage');
  const o = { reportCalendarOrQuarter: required(c, 'reportCalendarOrQuarter') };
  put(o, 'isAmendment', readBool(text(c.isAmendment)));
  put(o, 'amendmentNumber', readI32(text(c.amendmentNo)));
  const a = element(c.amendmentInfo);
  if (a) {
    const ai = {};
    put(ai, 'amendmentType', text(a.amendmentType));
    put(ai, 'confDeniedExpired', readBool(text(a.confDeniedExpired)));
    put(ai, 'dataDeniedExpired', text(a.dataDeniedExpired));
    put(ai, 'dateReported', text(a.dataReported));
    put(ai, 'reasonForNonConfidentiality', text(a.reasonForNonConfidentiality));
    o.amendmentInfo = ai;
  }
  const fm = requiredElement(c, 'filingManager');
  const name = required(fm, 'name');
  const ad = requiredElement(fm, 'address');
  const address = { street1: required(ad, 'street1') };
  put(address, 'street2', text(ad.street2));
  address.city = required(ad, 'city');
  address.stateOrCountry = required(ad, 'stateOrCountry');
  address.zipCode = required(ad, 'zipCode');
  o.filingManager = { name, address };
  o.reportType = required(c, 'reportType');
  put(o, 'form13FFileNumber', text(c.form13FFileNumber));
  put(o, 'crdNumber', readI32(text(c.crdNumber)));
  put(o, 'secFileNumber', text(c.secFileNumber));
  const omi = element(c.otherManagersInfo);
  if (omi) {
    o.otherManagersInfo = {};
    put(o.otherManagersInfo, 'otherManager', otherManager(omi));
  }
  const p5 = readBool(text(c.provideInfoForInstruction5));
  if (p5 === undefined) throw new Error('provideInfoForInstruction5 not found');
  o.provideInfoForInstruction5 = p5;
  put(o, 'additionalInformation', text(c.additionalInformation));
  return o;
}

function parseForm13F(xml) {
  const root = rootOf(primaryParser.parse(xml));
  const out = {};
  put(out, 'schemaVersion', text(root.schemaVersion));
  out.headerData = headerData(root);
  const fd = requiredElement(root, 'formData');
  const formData = { coverPage: coverPage(fd) };
  const sb = requiredElement(fd, 'signatureBlock');
  formData.signatureBlock = {};
  for (const k of ['name', 'title', 'phone', 'signature', 'city', 'stateOrCountry', 'signatureDate']) {
    formData.signatureBlock[k] = required(sb, k);
  }
  const sp = element(fd.summaryPage);
  if (sp) {
    const s = {};
    for (const [k, read] of [['otherIncludedManagersCount', readI32], ['tableEntryTotal', readI32], ['tableValueTotal', readI64]]) {
      const v = read(text(sp[k]));
      if (v === undefined) throw new Error(`${k} not found`);
      s[k] = v;
    }
    put(s, 'isConfidentialOmitted', readBool(text(sp.isConfidentialOmitted)));
    s.otherManagers = [];
    for (const info of list(sp.otherManagers2Info)) {
      for (const m2 of list(element(info).otherManager2)) {
        const e = element(m2);
        const entry = {};
        put(entry, 'sequenceNumber', readI32(text(e.sequenceNumber)));
        put(entry, 'manager', otherManager(e));
        s.otherManagers.push(entry);
      }
    }
    formData.summaryPage = s;
  }
  formData.documents = [];
  for (const docs of list(fd.documents)) {
    for (const d of list(element(docs).document)) {
      const e = element(d);
      const o = {};
      for (const k of ['conformedName', 'conformedDocumentType', 'description', 'contents']) put(o, k, text(e[k]));
      formData.documents.push(o);
    }
  }
  out.formData = formData;
  return out;
}

module.exports = { parseForm13FTable, parseForm13F };
