// Types for edgar-xml/xbrl: the whole XBRL instance, normalised.
import type { TypedValue } from './index.js';

export type { EdgarXmlError, TypedValue } from './index.js';

/**
 * A dimension qualifier of a context. Names are QNames as written (trimmed);
 * the namespace URIs are those their prefixes are bound to where they are
 * written ("" when unbound).
 */
export interface XbrlExplicitMember {
  kind: 'explicit';
  container: 'segment' | 'scenario';
  /** e.g. "us-gaap:StatementBusinessSegmentsAxis" */
  dimension: string;
  dimensionNamespace: string;
  /** e.g. "aapl:AmericasSegmentMember" */
  member: string;
  memberNamespace: string;
}

export interface XbrlTypedMember {
  kind: 'typed';
  container: 'segment' | 'scenario';
  dimension: string;
  dimensionNamespace: string;
  /** The text of the member's value element, trimmed, e.g. "2023-01-01". */
  member: string;
}

export type XbrlDimensionMember = XbrlExplicitMember | XbrlTypedMember;

/** Dates as written (trimmed): an instant, a start and end date, or forever. */
export interface XbrlPeriod {
  instant?: string;
  startDate?: string;
  endDate?: string;
  forever?: true;
}

export interface XbrlContext {
  id: string;
  entity: {
    /** e.g. "http://www.sec.gov/CIK"; "" when missing */
    scheme: string;
    /** e.g. "0000320193", leading zeros kept; "" when missing */
    identifier: string;
  };
  period: XbrlPeriod;
  /** Segment members first, then scenario members, each in document order. */
  dimensions: XbrlDimensionMember[];
}

/** A unit: its measures, or for a divide its numerator and denominator. */
export interface XbrlUnit {
  id: string;
  /** e.g. ["iso4217:USD"]; absent for a divide */
  measures?: string[];
  numerator?: string[];
  denominator?: string[];
}

export interface XbrlInstanceFact {
  /** The local name, e.g. "Revenues". */
  concept: string;
  /** The prefix as written, e.g. "us-gaap"; "" when unprefixed. */
  prefix: string;
  /** The concept's namespace URI, e.g. "http://fasb.org/us-gaap/2023". */
  namespace: string;
  /** The context's id: look it up in `contexts` (absent there when no context has it). */
  contextRef: string;
  unitRef?: string;
  /** As written, e.g. "-6" or "INF". */
  decimals?: string;
  precision?: string;
  id?: string;
  /** xsi:nil="true" */
  nil: boolean;
  /** The text typed as parseXbrl types it; "" for a nil or empty fact. */
  value: TypedValue;
  /** The text exactly as written, trimmed: "0000320193" stays as it is. */
  text: string;
  /** Index in `tuples` of the tuple that holds the fact. */
  tuple?: number;
  /** The fact's place among the tuple's child elements, from 0. */
  position?: number;
}

export interface XbrlTuple {
  concept: string;
  prefix: string;
  namespace: string;
  id?: string;
  /** Index in `tuples` of the enclosing tuple, for a nested one. */
  tuple?: number;
  position?: number;
}

export interface XbrlFootnote {
  id?: string;
  label: string;
  role?: string;
  lang?: string;
  /** The footnote's text, trimmed; for XHTML content, the texts of its elements joined. */
  text: string;
  /** The ids of the facts that the footnote link's arcs join to this footnote. */
  factIds: string[];
}

/** Document and entity information, by the facts' text as written. */
export interface XbrlDei {
  entityName?: string;
  cik?: string;
  documentType?: string;
  periodEndDate?: string;
  fiscalYearFocus?: string;
  fiscalPeriodFocus?: string;
}

export interface XbrlInstanceDocument {
  /** The schemaRef hrefs, e.g. ["aapl-20230930.xsd"]. */
  schemaRefs: string[];
  dei: XbrlDei;
  /** By id; an object without a prototype. */
  contexts: Record<string, XbrlContext>;
  /** By id; an object without a prototype. */
  units: Record<string, XbrlUnit>;
  /** In document order, those inside tuples included. */
  facts: XbrlInstanceFact[];
  tuples: XbrlTuple[];
  footnotes: XbrlFootnote[];
}

/** Reads an XBRL instance document whole: contexts and units once each, facts by reference. */
export declare function parseXbrlInstance(xml: string): XbrlInstanceDocument;
