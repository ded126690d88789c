'use strict';
// Form 13F information tables: one infoTable element per holding, with the
// optional figi, putCall and otherManager children on some of them.
const { random, companyName } = require('./random');

const CLASSES = ['COM', 'COM NEW', 'CL A', 'SHS', 'SPONSORED ADR', 'NOTE 2.500% 5/1', 'ORD', 'UNIT'];
const DISCRETION = ['SOLE', 'SOLE', 'SOLE', 'DFND', 'OTR'];

function infoTable({ holdings, seed = 1, prefix = '' }) {
  const r = random(seed);
  const p = prefix ? `${prefix}:` : '';
  const xmlns = prefix ? `xmlns:${prefix}` : 'xmlns';
  const out = [
    '<?xml version="1.0" encoding="UTF-8"?>\n',
    `<${p}informationTable xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" ${xmlns}="http://www.sec.gov/edgar/document/thirteenf/informationtable">\n`,
  ];
  for (let i = 0; i < holdings; i++) {
    const sole = r.int(0, 5000000);
    const parts = [
      `  <${p}infoTable>\n`,
      `    <${p}nameOfIssuer>${companyName(r)}</${p}nameOfIssuer>\n`,
      `    <${p}titleOfClass>${r.pick(CLASSES)}</${p}titleOfClass>\n`,
      `    <${p}cusip>${r.digits(3)}${r.letters(2)}${r.digits(4)}</${p}cusip>\n`,
    ];
    if (r.chance(0.3)) parts.push(`    <${p}figi>BBG${r.letters(3)}${r.digits(6)}</${p}figi>\n`);
    parts.push(
      `    <${p}value>${r.int(1, 900000000)}</${p}value>\n`,
      `    <${p}shrsOrPrnAmt>\n`,
      `      <${p}sshPrnamt>${r.int(1, 90000000)}</${p}sshPrnamt>\n`,
      `      <${p}sshPrnamtType>${r.chance(0.95) ? 'SH' : 'PRN'}</${p}sshPrnamtType>\n`,
      `    </${p}shrsOrPrnAmt>\n`,
    );
    if (r.chance(0.05)) parts.push(`    <${p}putCall>${r.chance(0.5) ? 'Put' : 'Call'}</${p}putCall>\n`);
    parts.push(`    <${p}investmentDiscretion>${r.pick(DISCRETION)}</${p}investmentDiscretion>\n`);
    if (r.chance(0.4)) {
      const n = r.int(1, 3);
      const ids = [];
      for (let k = 0; k < n; k++) ids.push(r.int(1, 12));
      parts.push(`    <${p}otherManager>${ids.join(',')}</${p}otherManager>\n`);
    }
    parts.push(
      `    <${p}votingAuthority>\n`,
      `      <${p}Sole>${sole}</${p}Sole>\n`,
      `      <${p}Shared>${r.chance(0.7) ? 0 : r.int(0, 100000)}</${p}Shared>\n`,
      `      <${p}None>${r.chance(0.7) ? 0 : r.int(0, 100000)}</${p}None>\n`,
      `    </${p}votingAuthority>\n`,
      `  </${p}infoTable>\n`,
    );
    out.push(parts.join(''));
  }
  out.push(`</${p}informationTable>\n`);
  return out.join('');
}

module.exports = { infoTable };
