'use strict';
// Form 13F primary documents: header data, cover page, signature block and a
// summary page listing many other included managers.
const { random, companyName } = require('./random');

function primaryDocument({ managers, seed = 4 }) {
  const r = random(seed);
  const out = [`<?xml version="1.0" encoding="UTF-8"?>
<edgarSubmission xmlns="http://www.sec.gov/edgar/thirteenffiler" xmlns:com="http://www.sec.gov/edgar/common">
  <schemaVersion>X0202</schemaVersion>
  <headerData>
    <submissionType>13F-HR</submissionType>
    <filerInfo>
      <liveTestFlag>LIVE</liveTestFlag>
      <flags>
        <confirmingCopyFlag>false</confirmingCopyFlag>
        <returnCopyFlag>true</returnCopyFlag>
        <overrideInternetFlag>false</overrideInternetFlag>
      </flags>
      <filer>
        <credentials>
          <cik>000${r.digits(7)}</cik>
          <ccc>XXXXXXXX</ccc>
        </credentials>
      </filer>
      <contact>
        <contactName>Jane Q. Compliance</contactName>
        <contactPhoneNumber>212-555-0100</contactPhoneNumber>
        <contactEmailAddress>compliance@example.com</contactEmailAddress>
      </contact>
      <periodOfReport>12-31-2023</periodOfReport>
    </filerInfo>
  </headerData>
  <formData>
    <coverPage>
      <reportCalendarOrQuarter>12-31-2023</reportCalendarOrQuarter>
      <isAmendment>false</isAmendment>
      <filingManager>
        <name>${companyName(r)}</name>
        <address>
          <com:street1>${r.int(1, 999)} PARK AVENUE</com:street1>
          <com:street2>FLOOR ${r.int(2, 60)}</com:street2>
          <com:city>NEW YORK</com:city>
          <com:stateOrCountry>NY</com:stateOrCountry>
          <com:zipCode>10022</com:zipCode>
        </address>
      </filingManager>
      <reportType>13F HOLDINGS REPORT</reportType>
      <form13FFileNumber>028-${r.digits(5)}</form13FFileNumber>
      <crdNumber>${r.int(100000, 999999)}</crdNumber>
      <secFileNumber>801-${r.digits(5)}</secFileNumber>
      <provideInfoForInstruction5>N</provideInfoForInstruction5>
      <additionalInformation>Confidential information has been omitted and filed separately.</additionalInformation>
    </coverPage>
    <signatureBlock>
      <name>John Doe</name>
      <title>Chief Compliance Officer</title>
      <phone>212-555-0199</phone>
      <signature>/s/ John Doe</signature>
      <city>New York</city>
      <stateOrCountry>NY</stateOrCountry>
      <signatureDate>02-14-2024</signatureDate>
    </signatureBlock>
    <summaryPage>
      <otherIncludedManagersCount>${managers}</otherIncludedManagersCount>
      <tableEntryTotal>${r.int(100, 9000)}</tableEntryTotal>
      <tableValueTotal>${r.int(1000000, 9000000000)}${r.digits(3)}</tableValueTotal>
      <isConfidentialOmitted>true</isConfidentialOmitted>
      <otherManagers2Info>
`];
  for (let i = 1; i <= managers; i++) {
    const crd = r.chance(0.6) ? `\n            <crdNumber>${r.int(1000, 999999)}</crdNumber>` : '';
    const sec = r.chance(0.5) ? `\n            <secFileNumber>801-${r.digits(5)}</secFileNumber>` : '';
    out.push(`        <otherManager2>
          <sequenceNumber>${i}</sequenceNumber>
          <otherManager>
            <cik>000${r.digits(7)}</cik>
            <form13FFileNumber>028-${r.digits(5)}</form13FFileNumber>${crd}${sec}
            <name>${companyName(r)}</name>
          </otherManager>
        </otherManager2>
`);
  }
  out.push(`      </otherManagers2Info>
    </summaryPage>
  </formData>
</edgarSubmission>
`);
  return out.join('');
}

module.exports = { primaryDocument };
