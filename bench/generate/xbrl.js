'use strict';
// XBRL instances: contexts (a third of them with explicit dimension
// members), units (one of them divided), then the facts: monetary, share,
// per-share and pure numbers, booleans, dates, nil facts and text blocks of
// escaped HTML.
const { random } = require('./random');

const CONCEPTS = ['Revenues', 'CostOfRevenue', 'GrossProfit', 'OperatingIncomeLoss', 'NetIncomeLoss',
  'Assets', 'Liabilities', 'StockholdersEquity', 'CashAndCashEquivalentsAtCarryingValue',
  'AccountsReceivableNetCurrent', 'InventoryNet', 'PropertyPlantAndEquipmentNet', 'Goodwill',
  'LongTermDebtNoncurrent', 'ResearchAndDevelopmentExpense', 'IncomeTaxExpenseBenefit'];
const AXES = [['srt:ProductOrServiceAxis', ['us-gaap:ProductMember', 'us-gaap:ServiceMember']],
  ['us-gaap:StatementBusinessSegmentsAxis', ['abc:AmericasSegmentMember', 'abc:EuropeSegmentMember', 'abc:AsiaPacificSegmentMember']],
  ['srt:StatementGeographicalAxis', ['country:US', 'country:CN', 'country:DE']],
  ['us-gaap:StatementClassOfStockAxis', ['us-gaap:CommonClassAMember', 'us-gaap:CommonClassBMember']]];
const SENTENCES = ['The Company recognizes revenue when control of the promised goods is transferred.',
  'Inventories are stated at the lower of cost & net realizable value.',
  'Goodwill is tested for impairment annually, or more often if indicators arise.',
  'Amounts are in thousands, except per-share data ("EPS").'];

function period(r) {
  const year = r.int(2019, 2024);
  if (r.chance(0.5)) return `<xbrli:instant>${year}-12-31</xbrli:instant>`;
  return `<xbrli:startDate>${year}-01-01</xbrli:startDate><xbrli:endDate>${year}-12-31</xbrli:endDate>`;
}

function textBlock(r) {
  const rows = [];
  const n = r.int(2, 8);
  for (let i = 0; i < n; i++) rows.push(`<p style="margin:0">${r.pick(SENTENCES)}</p>`);
  rows.push(`<table><tr><td>Total</td><td>${r.int(1000, 99999)}</td></tr></table>`);
  return rows.join('').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function xbrlInstance({ facts, contexts, seed = 2 }) {
  const r = random(seed);
  const out = [
    '<?xml version="1.0" encoding="utf-8"?>\n',
    '<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:link="http://www.xbrl.org/2003/linkbase"',
    ' xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:xbrldi="http://xbrl.org/2006/xbrldi"',
    ' xmlns:iso4217="http://www.xbrl.org/2003/iso4217" xmlns:us-gaap="http://fasb.org/us-gaap/2023"',
    ' xmlns:dei="http://xbrl.sec.gov/dei/2023" xmlns:srt="http://fasb.org/srt/2023"',
    ' xmlns:country="http://xbrl.sec.gov/country/2023" xmlns:abc="http://www.example.com/20231231">\n',
    '  <link:schemaRef xlink:type="simple" xlink:href="abc-20231231.xsd"/>\n',
  ];
  const cik = r.digits(10);
  for (let c = 1; c <= contexts; c++) {
    let segment = '';
    if (c % 3 === 0) {
      const members = [];
      const n = r.int(1, 2);
      for (let k = 0; k < n; k++) {
        const [axis, values] = AXES[(c + k) % AXES.length];
        members.push(`<xbrldi:explicitMember dimension="${axis}">${r.pick(values)}</xbrldi:explicitMember>`);
      }
      segment = `<xbrli:segment>${members.join('')}</xbrli:segment>`;
    }
    out.push(`  <xbrli:context id="c-${c}"><xbrli:entity><xbrli:identifier scheme="http://www.sec.gov/CIK">${cik}</xbrli:identifier>${segment}</xbrli:entity><xbrli:period>${period(r)}</xbrli:period></xbrli:context>\n`);
  }
  out.push('  <xbrli:unit id="usd"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit>\n');
  out.push('  <xbrli:unit id="shares"><xbrli:measure>xbrli:shares</xbrli:measure></xbrli:unit>\n');
  out.push('  <xbrli:unit id="usdPerShare"><xbrli:divide><xbrli:unitNumerator><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unitNumerator><xbrli:unitDenominator><xbrli:measure>xbrli:shares</xbrli:measure></xbrli:unitDenominator></xbrli:divide></xbrli:unit>\n');
  out.push('  <xbrli:unit id="pure"><xbrli:measure>xbrli:pure</xbrli:measure></xbrli:unit>\n');
  for (let f = 1; f <= facts; f++) {
    const ctx = `c-${r.int(1, contexts)}`;
    const k = r.next();
    let line;
    if (k < 0.6) {
      const concept = r.pick(CONCEPTS);
      const v = (r.chance(0.1) ? '-' : '') + r.int(1, 999999) * 1000;
      line = `<us-gaap:${concept} contextRef="${ctx}" unitRef="usd" decimals="-3" id="f-${f}">${v}</us-gaap:${concept}>`;
    } else if (k < 0.7) {
      line = `<dei:EntityCommonStockSharesOutstanding contextRef="${ctx}" unitRef="shares" decimals="INF" id="f-${f}">${r.int(1000000, 9000000000)}</dei:EntityCommonStockSharesOutstanding>`;
    } else if (k < 0.8) {
      line = `<us-gaap:EarningsPerShareBasic contextRef="${ctx}" unitRef="usdPerShare" decimals="2" id="f-${f}">${r.int(-500, 2500) / 100}</us-gaap:EarningsPerShareBasic>`;
    } else if (k < 0.85) {
      line = `<us-gaap:EffectiveIncomeTaxRateContinuingOperations contextRef="${ctx}" unitRef="pure" decimals="3" id="f-${f}">0.${r.digits(3)}</us-gaap:EffectiveIncomeTaxRateContinuingOperations>`;
    } else if (k < 0.9) {
      line = `<us-gaap:RevenueRecognitionPolicyTextBlock contextRef="${ctx}" id="f-${f}">${textBlock(r)}</us-gaap:RevenueRecognitionPolicyTextBlock>`;
    } else if (k < 0.93) {
      line = `<dei:AmendmentFlag contextRef="${ctx}" id="f-${f}">${r.chance(0.5) ? 'true' : 'false'}</dei:AmendmentFlag>`;
    } else if (k < 0.96) {
      line = `<dei:DocumentPeriodEndDate contextRef="${ctx}" id="f-${f}">2023-12-31</dei:DocumentPeriodEndDate>`;
    } else if (k < 0.98) {
      line = `<dei:EntityRegistrantName contextRef="${ctx}" id="f-${f}">Example Holdings, Inc.</dei:EntityRegistrantName>`;
    } else {
      line = `<us-gaap:OtherAssetsNoncurrent contextRef="${ctx}" unitRef="usd" xsi:nil="true" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" id="f-${f}"/>`;
    }
    out.push(`  ${line}\n`);
  }
  out.push('</xbrli:xbrl>\n');
  return out.join('');
}

module.exports = { xbrlInstance };
