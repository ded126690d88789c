'use strict';
// saxes building the Form 13F results straight from its events.
const { run, Record, leaf, many, record, schema } = require('./saxes_engine');
const { readI32, readI64, readBool, managerNumbers } = require('./values');

const t = (v) => (v === null ? undefined : v);
const put = (o, k, v) => {
  if (v !== undefined) o[k] = v;
};
const same = (s) => s;

const shares = schema({ sshPrnamt: leaf, sshPrnamtType: leaf }, same);
const voting = schema({ Sole: leaf, Shared: leaf, None: leaf }, same);
const holding = schema({
  nameOfIssuer: leaf, titleOfClass: leaf, cusip: leaf, figi: leaf, value: leaf, shrsOrPrnAmt: record(shares),
  putCall: leaf, investmentDiscretion: leaf, otherManager: many(leaf), votingAuthority: record(voting),
}, (s) => {
  const nameOfIssuer = t(s.nameOfIssuer);
  const titleOfClass = t(s.titleOfClass);
  const cusip = t(s.cusip);
  if (nameOfIssuer === undefined || titleOfClass === undefined || cusip === undefined) return undefined;
  const value = readI64(t(s.value));
  const sh = s.shrsOrPrnAmt;
  if (value === undefined || !sh) return undefined;
  const amount = readI64(t(sh.sshPrnamt));
  const sharesOrPrintType = t(sh.sshPrnamtType);
  const investmentDiscretion = t(s.investmentDiscretion);
  const v = s.votingAuthority;
  if (amount === undefined || sharesOrPrintType === undefined || investmentDiscretion === undefined || !v) return undefined;
  const sole = readI32(t(v.Sole));
  const shared = readI32(t(v.Shared));
  const none = readI32(t(v.None));
  if (sole === undefined || shared === undefined || none === undefined) return undefined;
  const o = { nameOfIssuer, titleOfClass, cusip };
  put(o, 'figi', t(s.figi));
  o.value = value;
  o.sharesOrPrintAmount = { amount, sharesOrPrintType };
  put(o, 'putCall', t(s.putCall));
  o.investmentDiscretion = investmentDiscretion;
  o.otherManager = managerNumbers(s.otherManager.filter((x) => x !== null));
  o.votingAuthority = { sole, shared, none };
  return o;
});

function parseForm13FTable(xml) {
  const entries = [];
  const add = (h) => {
    if (h !== undefined) entries.push(h);
  };
  run(xml, { open: () => ({ open: (name) => (name === 'infoTable' ? new Record(holding, null, add) : null) }) });
  return { entries };
}

// Primary document: records are collected whole, then checked in the
// reader's order so that the first missing element is the one reported.
const need = (v, name) => {
  if (v === null || v === undefined) throw new Error(`${name} not found`);
  return v;
};
const otherManagerSchema = schema({ cik: leaf, name: leaf, form13FFileNumber: leaf, crdNumber: leaf, secFileNumber: leaf }, (s) => {
  const o = {};
  put(o, 'cik', t(s.cik));
  put(o, 'name', t(s.name));
  put(o, 'form13FFileNumber', t(s.form13FFileNumber));
  put(o, 'crdNumber', readI32(t(s.crdNumber)));
  put(o, 'secFileNumber', t(s.secFileNumber));
  return o;
});
const raw = (fields) => schema(fields, same);
const flags = raw({ confirmingCopyFlag: leaf, returnCopyFlag: leaf, overrideInternetFlag: leaf });
const credentials = raw({ cik: leaf, ccc: leaf });
const filer = raw({ credentials: record(credentials), fileNumber: leaf });
const contact = raw({ contactName: leaf, contactPhoneNumber: leaf, contactEmailAddress: leaf });
const notifications = raw({ emailAddress: leaf });
const filerInfo = raw({ liveTestFlag: leaf, flags: record(flags), filer: record(filer), contact: record(contact),
  notifications: record(notifications), periodOfReport: leaf, denovoRequest: leaf });
const headerData = raw({ submissionType: leaf, filerInfo: record(filerInfo) });
const amendmentInfo = raw({ amendmentType: leaf, confDeniedExpired: leaf, dataDeniedExpired: leaf, dataReported: leaf,
  reasonForNonConfidentiality: leaf });
const address = raw({ street1: leaf, street2: leaf, city: leaf, stateOrCountry: leaf, zipCode: leaf });
const filingManager = raw({ name: leaf, address: record(address) });
const otherManagersInfo = raw({ otherManager: record(otherManagerSchema) });
const coverPage = raw({ reportCalendarOrQuarter: leaf, isAmendment: leaf, amendmentNo: leaf, amendmentInfo: record(amendmentInfo),
  filingManager: record(filingManager), reportType: leaf, form13FFileNumber: leaf, crdNumber: leaf, secFileNumber: leaf,
  otherManagersInfo: record(otherManagersInfo), provideInfoForInstruction5: leaf, additionalInformation: leaf });
const signatureBlock = raw({ name: leaf, title: leaf, phone: leaf, signature: leaf, city: leaf, stateOrCountry: leaf, signatureDate: leaf });
const otherManager2 = schema({ sequenceNumber: leaf, otherManager: record(otherManagerSchema) }, (s) => {
  const o = {};
  put(o, 'sequenceNumber', readI32(t(s.sequenceNumber)));
  put(o, 'manager', s.otherManager === null ? {} : s.otherManager);
  return o;
});
const otherManagers2Info = raw({ otherManager2: many(record(otherManager2)) });
const summaryPage = raw({ otherIncludedManagersCount: leaf, tableEntryTotal: leaf, tableValueTotal: leaf,
  isConfidentialOmitted: leaf, otherManagers2Info: many(record(otherManagers2Info)) });
const documentEntry = raw({ conformedName: leaf, conformedDocumentType: leaf, description: leaf, contents: leaf });
const documents = raw({ document: many(record(documentEntry)) });
const formData = raw({ coverPage: record(coverPage), signatureBlock: record(signatureBlock), summaryPage: record(summaryPage),
  documents: many(record(documents)) });
const submission = raw({ schemaVersion: leaf, headerData: record(headerData), formData: record(formData) });

const rec = (v) => (v === null ? {} : v);
function buildHeader(h) {
  h = rec(need(h, 'headerData'));
  const submissionType = need(h.submissionType, 'submissionType');
  const f = rec(need(h.filerInfo, 'filerInfo'));
  const info = { liveTestFlag: need(f.liveTestFlag, 'liveTestFlag') };
  if (f.flags !== undefined) {
    const s = rec(f.flags);
    info.flags = {};
    put(info.flags, 'confirmingCopyFlag', readBool(t(s.confirmingCopyFlag)));
    put(info.flags, 'returnCopyFlag', readBool(t(s.returnCopyFlag)));
    put(info.flags, 'overrideInternetFlag', readBool(t(s.overrideInternetFlag)));
  }
  const fl = rec(need(f.filer, 'filer'));
  const cr = rec(need(fl.credentials, 'credentials'));
  info.filer = { credentials: { cik: need(cr.cik, 'cik'), ccc: need(cr.ccc, 'ccc') } };
  put(info.filer, 'fileNumber', t(fl.fileNumber));
  if (f.contact !== undefined) {
    const c = rec(f.contact);
    info.contact = {};
    put(info.contact, 'name', t(c.contactName));
    put(info.contact, 'phoneNumber', t(c.contactPhoneNumber));
    put(info.contact, 'emailAddress', t(c.contactEmailAddress));
  }
  if (f.notifications !== undefined) {
    info.notifications = {};
    put(info.notifications, 'emailAddress', t(rec(f.notifications).emailAddress));
  }
  info.periodOfReport = need(f.periodOfReport, 'periodOfReport');
  put(info, 'denovoRequest', readBool(t(f.denovoRequest)));
  return { submissionType, filerInfo: info };
}

function buildCover(c) {
  c = rec(need(c, 'coverPage'));
  const o = { reportCalendarOrQuarter: need(c.reportCalendarOrQuarter, 'reportCalendarOrQuarter') };
  put(o, 'isAmendment', readBool(t(c.isAmendment)));
  put(o, 'amendmentNumber', readI32(t(c.amendmentNo)));
  if (c.amendmentInfo !== undefined) {
    const a = rec(c.amendmentInfo);
    const ai = {};
    put(ai, 'amendmentType', t(a.amendmentType));
    put(ai, 'confDeniedExpired', readBool(t(a.confDeniedExpired)));
    put(ai, 'dataDeniedExpired', t(a.dataDeniedExpired));
    put(ai, 'dateReported', t(a.dataReported));
    put(ai, 'reasonForNonConfidentiality', t(a.reasonForNonConfidentiality));
    o.amendmentInfo = ai;
  }
  const fm = rec(need(c.filingManager, 'filingManager'));
  const name = need(fm.name, 'name');
  const ad = rec(need(fm.address, 'address'));
  const addr = { street1: need(ad.street1, 'street1') };
  put(addr, 'street2', t(ad.street2));
  addr.city = need(ad.city, 'city');
  addr.stateOrCountry = need(ad.stateOrCountry, 'stateOrCountry');
  addr.zipCode = need(ad.zipCode, 'zipCode');
  o.filingManager = { name, address: addr };
  o.reportType = need(c.reportType, 'reportType');
  put(o, 'form13FFileNumber', t(c.form13FFileNumber));
  put(o, 'crdNumber', readI32(t(c.crdNumber)));
  put(o, 'secFileNumber', t(c.secFileNumber));
  if (c.otherManagersInfo !== undefined) {
    o.otherManagersInfo = {};
    const m = rec(c.otherManagersInfo).otherManager;
    if (m !== undefined) o.otherManagersInfo.otherManager = m === null ? {} : m;
  }
  o.provideInfoForInstruction5 = need(readBool(t(c.provideInfoForInstruction5)), 'provideInfoForInstruction5');
  put(o, 'additionalInformation', t(c.additionalInformation));
  return o;
}

function buildFormData(fd) {
  fd = rec(need(fd, 'formData'));
  const out = { coverPage: buildCover(fd.coverPage) };
  const sb = rec(need(fd.signatureBlock, 'signatureBlock'));
  out.signatureBlock = {};
  for (const k of ['name', 'title', 'phone', 'signature', 'city', 'stateOrCountry', 'signatureDate']) out.signatureBlock[k] = need(sb[k], k);
  if (fd.summaryPage !== undefined) {
    const sp = rec(fd.summaryPage);
    const s = {};
    s.otherIncludedManagersCount = need(readI32(t(sp.otherIncludedManagersCount)), 'otherIncludedManagersCount');
    s.tableEntryTotal = need(readI32(t(sp.tableEntryTotal)), 'tableEntryTotal');
    s.tableValueTotal = need(readI64(t(sp.tableValueTotal)), 'tableValueTotal');
    put(s, 'isConfidentialOmitted', readBool(t(sp.isConfidentialOmitted)));
    s.otherManagers = [];
    for (const info of sp.otherManagers2Info) for (const m of rec(info).otherManager2) s.otherManagers.push(m);
    out.summaryPage = s;
  }
  out.documents = [];
  for (const docs of fd.documents) {
    for (const d of rec(docs).document) {
      const e = rec(d);
      const o = {};
      for (const k of ['conformedName', 'conformedDocumentType', 'description', 'contents']) put(o, k, t(e[k]));
      out.documents.push(o);
    }
  }
  return out;
}

function parseForm13F(xml) {
  let s = null;
  run(xml, { open: (name, attrs) => new Record(submission, attrs, (v) => {
    s = v;
  }) });
  const out = {};
  put(out, 'schemaVersion', t(s.schemaVersion));
  out.headerData = buildHeader(s.headerData);
  out.formData = buildFormData(s.formData);
  return out;
}

module.exports = { parseForm13FTable, parseForm13F };
