// Makes the fixtures of the TC-string codec tests with the IAB TCF library
// (@iabtcf/core, pinned in package.json). Run once by a developer after a
// change of the cases; the output is committed, so the tests never need node:
//
//   cd tools/tcf && npm install && npm run fixtures
//
// Reads, under tests/engine/sdk/tcf/fixtures/:
//   vendor-list.json  a synthetic global vendor list (no real vendors)
//   cases.json        "library": models the library encodes;
//                     "ours": strings our encoder made, with their models
// Writes library.json: for every library case its string and the library's
// decode of it, and the library's decode of each of our strings, in the
// field form of our decoder's JSON (engine/sdk/tcf/TcModelJson.h).

import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { GVL, PurposeRestriction, Segment, TCModel, TCString } from '@iabtcf/core';

const here = dirname(fileURLToPath(import.meta.url));
const fixtures = join(here, '..', '..', 'tests', 'engine', 'sdk', 'tcf', 'fixtures');
const readJson = (name) => JSON.parse(readFileSync(join(fixtures, name), 'utf8'));
const libraryVersion = JSON.parse(readFileSync(join(here, 'node_modules', '@iabtcf', 'core', 'package.json'), 'utf8')).version;

const vendorList = readJson('vendor-list.json');
const cases = readJson('cases.json');

const ids = (vector) => {
  const out = [];
  vector.forEach((value, id) => { if (value) out.push(id); });
  return out.sort((a, b) => a - b);
};

const publisherKeys = ['publisherConsents', 'publisherLegitimateInterests', 'numCustomPurposes',
  'publisherCustomConsents', 'publisherCustomLegitimateInterests'];

function encode(c) {
  const model = new TCModel(new GVL(vendorList));
  model.cmpId = c.cmpId;
  model.cmpVersion = c.cmpVersion;
  model.consentScreen = c.consentScreen;
  model.consentLanguage = c.consentLanguage;
  model.publisherCountryCode = c.publisherCountryCode;
  model.policyVersion = c.policyVersion;
  model.isServiceSpecific = c.isServiceSpecific;
  model.useNonStandardStacks = c.useNonStandardTexts;
  model.purposeOneTreatment = c.purposeOneTreatment;
  for (const key of ['specialFeatureOptins', 'purposeConsents', 'purposeLegitimateInterests', 'vendorConsents',
    'vendorLegitimateInterests', 'publisherConsents', 'publisherLegitimateInterests', 'publisherCustomConsents',
    'publisherCustomLegitimateInterests']) {
    if (c[key]) model[key].set(c[key]);
  }
  if (c.disclosedVendors) model.vendorsDisclosed.set(c.disclosedVendors);
  if (c.allowedVendors) model.vendorsAllowed.set(c.allowedVendors);
  if (c.numCustomPurposes) model.numCustomPurposes = c.numCustomPurposes;
  for (const r of c.publisherRestrictions ?? []) {
    for (const vendor of r.vendors) model.publisherRestrictions.add(vendor, new PurposeRestriction(r.purposeId, r.restrictionType));
  }
  model.created = new Date(c.created);
  model.lastUpdated = new Date(c.lastUpdated);
  const segments = [Segment.CORE];
  if (c.disclosedVendors) segments.push(Segment.VENDORS_DISCLOSED);
  if (c.allowedVendors) segments.push(Segment.VENDORS_ALLOWED);
  if (publisherKeys.some((key) => key in c)) segments.push(Segment.PUBLISHER_TC);
  return TCString.encode(model, { segments });
}

function decode(string) {
  const m = TCString.decode(string);
  const restrictions = m.publisherRestrictions.getRestrictions()
    .map((pr) => ({ purposeId: pr.purposeId, restrictionType: pr.restrictionType,
      vendors: [...m.publisherRestrictions.getVendors(pr)].sort((a, b) => a - b) }))
    .sort((a, b) => a.purposeId - b.purposeId || a.restrictionType - b.restrictionType);
  return {
    version: Number(m.version),
    created: m.created.getTime(),
    lastUpdated: m.lastUpdated.getTime(),
    cmpId: Number(m.cmpId),
    cmpVersion: Number(m.cmpVersion),
    consentScreen: Number(m.consentScreen),
    consentLanguage: m.consentLanguage,
    vendorListVersion: Number(m.vendorListVersion),
    policyVersion: Number(m.policyVersion),
    isServiceSpecific: m.isServiceSpecific,
    useNonStandardTexts: m.useNonStandardStacks,
    specialFeatureOptins: ids(m.specialFeatureOptins),
    purposeConsents: ids(m.purposeConsents),
    purposeLegitimateInterests: ids(m.purposeLegitimateInterests),
    purposeOneTreatment: m.purposeOneTreatment,
    publisherCountryCode: m.publisherCountryCode,
    vendorConsents: ids(m.vendorConsents),
    vendorLegitimateInterests: ids(m.vendorLegitimateInterests),
    publisherRestrictions: restrictions,
    disclosedVendors: ids(m.vendorsDisclosed),
    allowedVendors: ids(m.vendorsAllowed),
    publisherConsents: ids(m.publisherConsents),
    publisherLegitimateInterests: ids(m.publisherLegitimateInterests),
    numCustomPurposes: Number(m.numCustomPurposes),
    publisherCustomConsents: ids(m.publisherCustomConsents),
    publisherCustomLegitimateInterests: ids(m.publisherCustomLegitimateInterests),
  };
}

const made = cases.library.map((c) => {
  const string = encode(c);
  return { name: c.name, string, decoded: decode(string) };
});
const ours = cases.ours.map((c) => ({ name: c.name, string: c.string, decoded: decode(c.string) }));

// One line per array of numbers keeps the file readable.
const text = JSON.stringify({ library: `@iabtcf/core ${libraryVersion}`, made, ours }, null, 1)
  .replace(/\[\s*([-\d,\s]*?)\s*\]/g, (_, inner) => `[${inner.split(/\s*,\s*/).filter(Boolean).join(', ')}]`);
writeFileSync(join(fixtures, 'library.json'), `${text}\n`);
console.log(`library.json: ${made.length} library strings, ${ours.length} of ours`);
