// Types of edgar-xml: the four readers and the objects they return.
//
// Every result is a fresh plain object. An optional property (marked `?`) is
// left out when the document lacks it: it is never `null` or `undefined`.
// Texts are the element's text exactly as written (entities resolved, not
// trimmed). Numbers come from strictly read integers; a 64-bit integer beyond
// 2^53 becomes the nearest double.

/** A value converted from the trimmed text: exactly `true`/`false`, a number, or the text. */
export type TypedValue = boolean | number | string;

/** The `code` of a thrown error: the name of the Node-API status behind it. */
export type ErrorCode =
  | 'InvalidArg'
  | 'ObjectExpected'
  | 'StringExpected'
  | 'NameExpected'
  | 'FunctionExpected'
  | 'NumberExpected'
  | 'BooleanExpected'
  | 'ArrayExpected'
  | 'GenericFailure'
  | 'PendingException'
  | 'Cancelled'
  | 'EscapeCalledTwice'
  | 'HandleScopeMismatch'
  | 'CallbackScopeMismatch'
  | 'QueueFull'
  | 'Closing'
  | 'BigintExpected'
  | 'DateExpected'
  | 'ArrayBufferExpected'
  | 'DetachableArraybufferExpected'
  | 'WouldDeadlock'
  | 'NoExternalBuffersAllowed'
  | 'Unknown';

/**
 * What the readers throw. `code` is "StringExpected" for an argument that is
 * not a string, "GenericFailure" for XML that does not parse and for a
 * missing required element (message such as "headerData not found").
 */
export interface EdgarXmlError extends Error {
  code: ErrorCode;
}

// ---------------------------------------------------------------------------
// Form 13F information table

export interface SharesOrPrintAmount {
  amount: number;
  sharesOrPrintType: string;
}

/** From `Sole`, `Shared` and `None`. */
export interface VotingAuthority {
  sole: number;
  shared: number;
  none: number;
}

export interface InfoTableEntry {
  nameOfIssuer: string;
  titleOfClass: string;
  cusip: string;
  figi?: string;
  value: number;
  sharesOrPrintAmount: SharesOrPrintAmount;
  putCall?: string;
  investmentDiscretion: string;
  otherManager: number[];
  votingAuthority: VotingAuthority;
}

export interface Form13FTable {
  entries: InfoTableEntry[];
}

// ---------------------------------------------------------------------------
// Form 13F primary document

export interface FilerFlags {
  confirmingCopyFlag?: boolean;
  returnCopyFlag?: boolean;
  overrideInternetFlag?: boolean;
}

export interface FilerCredentials {
  cik: string;
  ccc: string;
}

export interface Filer {
  credentials: FilerCredentials;
  fileNumber?: string;
}

/** From `contactName`, `contactPhoneNumber`, `contactEmailAddress`. */
export interface FilerContact {
  name?: string;
  phoneNumber?: string;
  emailAddress?: string;
}

export interface FilerNotifications {
  emailAddress?: string;
}

export interface FilerInfo {
  liveTestFlag: string;
  flags?: FilerFlags;
  filer: Filer;
  contact?: FilerContact;
  notifications?: FilerNotifications;
  periodOfReport: string;
  denovoRequest?: boolean;
}

export interface HeaderData {
  submissionType: string;
  filerInfo: FilerInfo;
}

/** `dateReported` is read from the element `dataReported`. */
export interface AmendmentInfo {
  amendmentType?: string;
  confDeniedExpired?: boolean;
  dataDeniedExpired?: string;
  dateReported?: string;
  reasonForNonConfidentiality?: string;
}

export interface FilingManagerAddress {
  street1: string;
  street2?: string;
  city: string;
  stateOrCountry: string;
  zipCode: string;
}

export interface FilingManager {
  name: string;
  address: FilingManagerAddress;
}

export interface OtherManager {
  cik?: string;
  name?: string;
  form13FFileNumber?: string;
  crdNumber?: number;
  secFileNumber?: string;
}

export interface OtherManagersInfo {
  otherManager?: OtherManager;
}

/** `amendmentNumber` is read from the element `amendmentNo`. */
export interface CoverPage {
  reportCalendarOrQuarter: string;
  isAmendment?: boolean;
  amendmentNumber?: number;
  amendmentInfo?: AmendmentInfo;
  filingManager: FilingManager;
  reportType: string;
  form13FFileNumber?: string;
  crdNumber?: number;
  secFileNumber?: string;
  otherManagersInfo?: OtherManagersInfo;
  provideInfoForInstruction5: boolean;
  additionalInformation?: string;
}

export interface SignatureBlock {
  name: string;
  title: string;
  phone: string;
  signature: string;
  city: string;
  stateOrCountry: string;
  signatureDate: string;
}

/** One `otherManager2` element. */
export interface OtherManagerEntry {
  sequenceNumber?: number;
  manager?: OtherManager;
}

export interface SummaryPage {
  otherIncludedManagersCount: number;
  tableEntryTotal: number;
  tableValueTotal: number;
  isConfidentialOmitted?: boolean;
  otherManagers: OtherManagerEntry[];
}

export interface DocumentEntry {
  conformedName?: string;
  conformedDocumentType?: string;
  description?: string;
  contents?: string;
}

export interface FormData {
  coverPage: CoverPage;
  signatureBlock: SignatureBlock;
  summaryPage?: SummaryPage;
  documents: DocumentEntry[];
}

export interface Form13FSubmission {
  schemaVersion?: string;
  headerData: HeaderData;
  formData: FormData;
}

// ---------------------------------------------------------------------------
// Ownership documents (Forms 3, 4 and 5)

/** A value field: its `value` child, typed, and the ids of its `footnoteId` children. */
export interface FootnotedValue {
  value?: TypedValue;
  footnoteIds: string[];
}

export interface Issuer {
  cik: string;
  name?: string;
  tradingSymbol: string;
}

export interface ReportingOwnerId {
  cik: string;
  ccc?: string;
  name?: string;
}

export interface ReportingOwnerAddress {
  street1?: string;
  street2?: string;
  city?: string;
  state?: string;
  zipCode?: string;
  stateDescription?: string;
}

export interface ReportingOwnerRelationship {
  isDirector?: boolean;
  isOfficer?: boolean;
  isTenPercentOwner?: boolean;
  isOther?: boolean;
  officerTitle?: string;
  otherText?: string;
}

export interface ReportingOwner {
  id: ReportingOwnerId;
  address?: ReportingOwnerAddress;
  relationship?: ReportingOwnerRelationship;
}

/** The `transactionCoding` of a holding. */
export interface HoldingCoding {
  formType?: string;
  footnoteIds: string[];
}

/** The `transactionCoding` of a transaction. */
export interface TransactionCoding {
  formType?: string;
  transactionCode?: string;
  equitySwapInvolved?: boolean;
  footnoteIds: string[];
}

/** The `transactionAmounts` of a non-derivative transaction. */
export interface TransactionAmounts {
  shares?: FootnotedValue;
  pricePerShare?: FootnotedValue;
  acquiredDisposedCode?: FootnotedValue;
}

/** The `transactionAmounts` of a derivative transaction, which also has `totalValue`. */
export interface DerivativeTransactionAmounts {
  shares?: FootnotedValue;
  pricePerShare?: FootnotedValue;
  totalValue?: FootnotedValue;
  acquiredDisposedCode?: FootnotedValue;
}

export interface PostTransactionAmounts {
  sharesOwnedFollowingTransaction?: FootnotedValue;
  valueOwnedFollowingTransaction?: FootnotedValue;
}

export interface OwnershipNature {
  directOrIndirectOwnership?: FootnotedValue;
  natureOfOwnership?: FootnotedValue;
}

export interface UnderlyingSecurity {
  title?: FootnotedValue;
  shares?: FootnotedValue;
  value?: FootnotedValue;
}

export interface NonDerivativeTransaction {
  securityTitle?: FootnotedValue;
  transactionDate?: FootnotedValue;
  deemedExecutionDate?: FootnotedValue;
  transactionCoding?: TransactionCoding;
  transactionTimeliness?: FootnotedValue;
  transactionAmounts?: TransactionAmounts;
  postTransactionAmounts?: PostTransactionAmounts;
  ownershipNature?: OwnershipNature;
}

export interface NonDerivativeHolding {
  securityTitle?: FootnotedValue;
  transactionCoding?: HoldingCoding;
  postTransactionAmounts?: PostTransactionAmounts;
  ownershipNature?: OwnershipNature;
}

export interface NonDerivativeTable {
  transactions: NonDerivativeTransaction[];
  holdings: NonDerivativeHolding[];
}

export interface DerivativeTransaction {
  securityTitle?: FootnotedValue;
  conversionOrExercisePrice?: FootnotedValue;
  deemedExecutionDate?: FootnotedValue;
  transactionDate?: FootnotedValue;
  transactionCoding?: TransactionCoding;
  transactionTimeliness?: FootnotedValue;
  transactionAmounts?: DerivativeTransactionAmounts;
  exerciseDate?: FootnotedValue;
  expirationDate?: FootnotedValue;
  underlyingSecurity?: UnderlyingSecurity;
  postTransactionAmounts?: PostTransactionAmounts;
  ownershipNature?: OwnershipNature;
}

export interface DerivativeHolding {
  securityTitle?: FootnotedValue;
  conversionOrExercisePrice?: FootnotedValue;
  transactionCoding?: HoldingCoding;
  exerciseDate?: FootnotedValue;
  expirationDate?: FootnotedValue;
  underlyingSecurity?: UnderlyingSecurity;
  postTransactionAmounts?: PostTransactionAmounts;
  ownershipNature?: OwnershipNature;
}

export interface DerivativeTable {
  transactions: DerivativeTransaction[];
  holdings: DerivativeHolding[];
}

export interface Footnote {
  id?: string;
  note?: string;
}

export interface OwnerSignature {
  name: string;
  date: string;
}

/** `aff10B5One` is read from the element `aff10b5One`. */
export interface OwnershipDocument {
  schemaVersion?: string;
  documentType: string;
  periodOfReport: string;
  dateOfOriginalSubmission?: string;
  noSecuritiesOwned?: boolean;
  notSubjectToSection16?: boolean;
  form3HoldingsReported?: boolean;
  form4TransactionsReported?: boolean;
  issuer: Issuer;
  reportingOwners: ReportingOwner[];
  aff10B5One?: boolean;
  nonDerivativeTable?: NonDerivativeTable;
  derivativeTable?: DerivativeTable;
  footnotes: Footnote[];
  remarks?: string;
  ownerSignatures: OwnerSignature[];
}

// ---------------------------------------------------------------------------
// XBRL instance

/** An explicit dimension member: the local parts of the dimension and member names. */
export interface ExplicitMember {
  dimension: string;
  member: string;
}

export interface Period {
  instant?: string;
  startDate?: string;
  endDate?: string;
}

export interface FactContext {
  entity: string;
  segments: ExplicitMember[];
  period: Period;
}

export interface Fact {
  context: FactContext;
  /** The fact element's local name, e.g. "Revenues". */
  concept: string;
  value: TypedValue;
  /** As written, e.g. "-6" or "INF". */
  decimals?: string;
  /** The unit's measure, e.g. "iso4217:USD" or "iso4217:USD/shares". */
  unit?: string;
}

export interface XbrlInstance {
  facts: Fact[];
}

// ---------------------------------------------------------------------------
// The readers. Each takes the whole XML text of one document and throws an
// EdgarXmlError when it cannot read it.

/** Reads the primary document of a Form 13F filing. */
export declare function parseForm13F(xml: string): Form13FSubmission;

/** Reads a Form 13F information table; holdings that lack a required value are skipped. */
export declare function parseForm13FTable(xml: string): Form13FTable;

/** Reads an ownership document (Forms 3, 4 and 5). */
export declare function parseOwnershipForm(xml: string): OwnershipDocument;

/** Reads the facts of an XBRL instance document. */
export declare function parseXbrl(xml: string): XbrlInstance;
