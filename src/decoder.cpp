/*
 * Turns a tape of numbers and strings into JavaScript objects, using reader functions generated at
 * run time from the field tables of the record types. A request looks for a decoder in the
 * environment first; on a miss the factory script runs with the type description, and its four
 * functions are read out and handed over for keeping. Those functions share one string pool and
 * one table of readers, so they belong together and are called in order: start, the puts, then
 * decode or extend, which clears the pool entries it used. Numbers and strings are consumed
 * strictly in field order, so the tape must be written in the order of the description.
 */
#include "decoder.h"

#include <string>

#include "environment.h"

namespace edgar::js {
namespace {

// The decoder's JavaScript, a function of the description (see decoder.h)
// and of kStringsPerPut that returns [start, put, decode, extend]. Numbers
// are read from n at c.i, strings from c.s at c.j. A record type with
// optional fields starts with the mask of those present, bit k for its k-th
// optional field. Each record type and mask gets a function returning one
// object literal, made on first use, with nested records that have no
// optional field written inline. Literals make own data properties without
// running any setter, and arrays are literals or are filled where no index
// setter can run, as with JSON.parse. Where a literal cannot be compiled (the stack nearly
// exhausted), the record is built by Object.defineProperty and nothing is
// remembered, so a later call compiles it again.
constexpr const char* kFactory = R"js((function (types, W) {
  'use strict';
  // Built-ins are taken now: nothing a caller changes later runs in a call.
  const from = Array.from, define = Object.defineProperty, compile = Function, quote = JSON.stringify;
  const names = Object.getOwnPropertyNames, prototypeOf = Object.getPrototypeOf;
  const Arr = Array, ArrayPrototype = Array.prototype, ObjectPrototype = Object.prototype;
  const filled = (k) => from({ __proto__: null, length: k });
  const indexFree = (o) => {
    const keys = names(o);
    for (let x = 0; x < keys.length; x++) {
      const first = keys[x][0];
      if (first >= '0' && first <= '9') return false;
    }
    return true;
  };
  // Assigning to a hole of a new array looks the index up on the array's
  // prototypes, which runs no code while they are the usual two and have no
  // indexed property; otherwise arrays are made filled, which costs more.
  const holesAreSafe = () =>
    prototypeOf(ArrayPrototype) === ObjectPrototype && indexFree(ArrayPrototype) && indexFree(ObjectPrototype);
  // Whether holes are safe in this call, a small integer from the start:
  // a field that changes kind (undefined, then a boolean) discards the
  // compiled code of every reader that loaded it.
  const UNKNOWN = 0, SAFE = 1, UNSAFE = 2;
  const count = types.length;
  // A record's strings, in order.
  const T = (c) => c.s[c.j++];
  // The tape's numbers are doubles, each a heap number once stored, and a
  // field that has held one keeps every later value of its hidden class
  // boxed. An integer of the 32-bit range becomes a small integer, as
  // JSON.parse makes it, which fields hold unboxed; -0 stays a double. The
  // division runs for every integer, not only for zeros: an operation first
  // reached after the compiler has inlined I would throw its code away.
  const I = (x) => {
    const y = x | 0;
    return y === x && 1 / x !== -Infinity ? y : x;
  };
  const S = (n, c) => T(c);
  // A text that seldom recurs: 0 then a string, or its length plus one and
  // its characters in the call's pool of short texts, taken by substring.
  // The texts are shorter than a sliced string can be, so each is a copy
  // and none keeps the pool alive.
  const U = (n, c) => {
    const k = n[c.i++] | 0;
    if (k === 0) return T(c);
    const at = c.q;
    c.q = at + k - 1;
    return c.p.substring(at, c.q);
  };
  const N = (n, c) => I(n[c.i++]);
  const B = (n, c) => n[c.i++] !== 0;
  // A typed value: 0 then a string, 1 false, 2 true, 3 then a number.
  const V = (n, c) => {
    const t = n[c.i++];
    return t === 0 ? T(c) : t === 3 ? I(n[c.i++]) : t === 2;
  };
  // Short lists are array literals, which cost far less to make.
  const L = (n, c, read) => {
    const k = n[c.i++];
    switch (k) {
      case 0: return [];
      case 1: return [read(n, c)];
      case 2: return [read(n, c), read(n, c)];
      case 3: return [read(n, c), read(n, c), read(n, c)];
      case 4: return [read(n, c), read(n, c), read(n, c), read(n, c)];
      case 5: return [read(n, c), read(n, c), read(n, c), read(n, c), read(n, c)];
      case 6: return [read(n, c), read(n, c), read(n, c), read(n, c), read(n, c), read(n, c)];
    }
    if (c.holes === UNKNOWN) c.holes = holesAreSafe() ? SAFE : UNSAFE;
    const a = c.holes === SAFE ? new Arr(k) : filled(k);
    for (let x = 0; x < k; x++) a[x] = read(n, c);
    return a;
  };
  const R = filled(count);
  const optionals = filled(count);
  for (let t = 0; t < count; t++) {
    let k = 0;
    for (let f = 0; f < types[t].length; f++) if (types[t][f][2]) k++;
    optionals[t] = k;
  }
  const key = (name) => (name === '__proto__' ? '["__proto__"]' : quote(name));
  const element = (code) => {
    if (typeof code === 'number') return 'R[' + code + ']';
    if (code === 's') return 'S';
    if (code === 'u') return 'U';
    if (code === 'n') return 'N';
    if (code === 'b') return 'B';
    if (code === 'v') return 'V';
    // Lists of lists are built by the generic readers of slowly().
    throw new TypeError('a list of lists');
  };
  const value = (code, depth) => {
    if (code === 's') return 'c.s[c.j++]';
    if (code === 'u') return 'U(n,c)';
    if (code === 'n') return 'I(n[c.i++])';
    if (code === 'b') return 'n[c.i++]!==0';
    if (code === 'v') return 'V(n,c)';
    if (typeof code === 'number') return optionals[code] === 0 && depth < 3 ? literal(code, 0, depth + 1) : 'R[' + code + '](n,c)';
    return 'L(n,c,' + element(code[0]) + ')';
  };
  // The fields of type t present in mask m.
  const present = (t, m, each) => {
    const fields = types[t];
    for (let f = 0, bit = 0; f < fields.length; f++) {
      if (fields[f][2] && ((m >>> bit++) & 1) === 0) continue;
      each(fields[f]);
    }
  };
  const literal = (t, m, depth) => {
    let src = '';
    present(t, m, (f) => { src += (src === '' ? '' : ',') + key(f[0]) + ':' + value(f[1], depth); });
    return '{' + src + '}';
  };
  const reader = (code) => {
    if (typeof code !== 'object') {
      return code === 's' ? S : code === 'u' ? U : code === 'n' ? N : code === 'b' ? B : code === 'v' ? V : R[code];
    }
    const read = reader(code[0]);
    return (n, c) => L(n, c, read);
  };
  const slowly = (t, m) => (n, c) => {
    const o = {};
    present(t, m, (f) => {
      define(o, f[0], { __proto__: null, value: reader(f[1])(n, c), writable: true, enumerable: true, configurable: true });
    });
    return o;
  };
  // The first record of a type and mask compiles its literal, a function
  // named after both (r<type>_<mask>) so that profiles tell them apart.
  // Kept out of the readers below, which the optimizing compiler inlines
  // into every caller: they stay a lookup and a call.
  const first = (t, m, shapes, n, c) => {
    let made;
    try {
      const src = '"use strict";return function r' + t + '_' + m + '(n,c){return ' + literal(t, m, 1) + '};';
      made = compile('R', 'T', 'V', 'L', 'S', 'U', 'N', 'B', 'I', src)(R, T, V, L, S, U, N, B, I);
    } catch {
      return slowly(t, m)(n, c);
    }
    shapes[m] = made;
    return made(n, c);
  };
  for (let t = 0; t < count; t++) {
    const shapes = { __proto__: null };
    const masked = optionals[t] > 0;
    // The last mask read and its function: records in a row mostly have
    // the same fields, and comparing two numbers costs far less than a
    // keyed lookup.
    let lastMask = -1, lastMade = null;
    R[t] = (n, c) => {
      const m = masked ? n[c.i++] : 0;
      if (m === lastMask) return lastMade(n, c);
      const made = shapes[m];
      if (made === undefined) return first(t, m, shapes, n, c);
      lastMask = m;
      lastMade = made;
      return made(n, c);
    };
  }
  // Strings come in order: groups of up to W through put, into a pool
  // kept for later calls, and the rest as the last arguments of decode or
  // extend, so that the array a rest parameter makes of them stays small.
  // put(k, s0, ..., sW-1) writes all W (undefined past k) and moves on by k.
  const st = { pool: filled(W), at: 0 };
  // A larger pool, with the first used strings of the old one.
  const room = (k, used) => {
    const old = st.pool;
    const pool = filled(k > 2 * old.length ? k : 2 * old.length);
    for (let x = 0; x < used; x++) pool[x] = old[x];
    st.pool = pool;
    return pool;
  };
  // Room for k strings through put and the rest after them.
  const start = (k) => {
    st.at = 0;
    if (st.pool.length < k + W) st.pool = filled(k + W);
  };
  let params = 'k', body = '';
  for (let x = 0; x < W; x++) {
    params += ',s' + x;
    body += 'p[at+' + x + ']=s' + x + ';';
  }
  // Where code cannot be compiled, the strings come as a rest parameter.
  const putRest = (k, ...s) => {
    const at = st.at;
    const p = at + k > st.pool.length ? room(at + k, at) : st.pool;
    for (let x = 0; x < k; x++) p[at + x] = s[x];
    st.at = at + k;
  };
  let put = putRest;
  try {
    put = compile('st', 'room', '"use strict";return function put(' + params + '){const at=st.at,p=at+' + W +
      '>st.pool.length?room(at+' + W + ',at):st.pool;' + body + 'st.at=at+k;}')(st, room);
  } catch {}
  // A pool larger than this (a batch of 1,024 records takes less) is not
  // kept once a result is built.
  const KEPT = 16384;
  // p is the pool of short texts; given strings went through put, s are
  // the rest.
  const begin = (p, given, s) => {
    let strings = s;
    if (given > 0) {
      strings = given + s.length > st.pool.length ? room(given + s.length, given) : st.pool;
      for (let x = 0; x < s.length; x++) strings[given + x] = s[x];
    }
    return { i: 0, j: 0, s: strings, used: given + s.length, holes: UNKNOWN, p, q: 0 };
  };
  // The kept pool refers to no string once a result is built.
  const done = (c) => {
    const p = c.s;
    if (p !== st.pool) return;
    st.at = 0;
    if (p.length > KEPT) {
      st.pool = filled(W);
      return;
    }
    for (let x = 0; x < c.used; x++) p[x] = undefined;
  };
  const decode = (n, p, given, ...s) => {
    const c = begin(p, given, s);
    try {
      return R[0](n, c);
    } finally {
      done(c);
    }
  };
  const extend = (list, k, n, p, given, ...s) => {
    const c = begin(p, given, s);
    try {
      // Appending at the length looks the index up as a hole does.
      c.holes = holesAreSafe() ? SAFE : UNSAFE;
      for (let x = 0, at = list.length; x < k; x++, at++) {
        const o = R[0](n, c);
        if (c.holes === SAFE) {
          list[at] = o;
        } else {
          define(list, at, { __proto__: null, value: o, writable: true, enumerable: true, configurable: true });
        }
      }
    } finally {
      done(c);
    }
  };
  return [start, put, decode, extend];
}))js";

// Takes the exception that a failed host call left pending.
CallError pending(napi_env env, napi_status status, const char* message) {
  // The caller's status is stored before any further host call, because the calls below return
  // statuses of their own. Without a pending exception, the status and message are all that the
  // error carries.
  CallError e{status, message, nullptr};
  bool is_pending = false;
  // Clearing matters as much as reading: while an exception is pending, most Node-API calls refuse
  // to run, so later work in the same native call would fail too. If the query itself fails,
  // is_pending stays false and the error goes without an exception.
  if (napi_is_exception_pending(env, &is_pending) == napi_ok && is_pending) {
    napi_value exception = nullptr;
    // The exception is a plain handle, valid only within the current handle scope, so it has to be
    // used or rethrown before the native call ends.
    if (napi_get_and_clear_last_exception(env, &exception) == napi_ok) e.exception = exception;
  }
  return e;
}

// Assembles one JavaScript expression, the factory followed by its two arguments, and runs it; the
// value of that expression is the array of four functions. On success only functions is written,
// on failure only error. Nothing is cached here, so each call yields an independent set with its
// own pool and readers.
bool compile_decoder(napi_env env, const DecoderSource& source, napi_value& functions, CallError& error) {
  // The factory text is a function expression in parentheses, so appending an argument list turns
  // it into an immediate call.
  std::string src = kFactory;
  src += '(';
  // For a root record with a required string a and an optional number b, the description is
  // [[["a","s",0],["b","n",1]]]. A tape with numbers 1, 5 and the string x then has mask 1 and
  // reads as {a: "x", b: 5}; with the single number 0 the mask is empty and the result is {a:
  // "x"}. Field names are placed between quotes as they stand, so they must not contain a quote or
  // a backslash.
  src += source.describe();
  src += ',';
  // This becomes W, the number of string parameters in the generated put, so native callers and
  // the script agree through one constant. Each put writes all 64 slots but moves on by k, which
  // is why start(100) provides at least 164 slots: a last group of 36 still writes 64.
  src += std::to_string(kStringsPerPut);
  src += ')';
  napi_value script = nullptr, factory_result = nullptr;
  // Latin-1 makes each byte one character, which is right only while the factory and the field
  // names are plain ASCII; the bytes of a UTF-8 name would turn into separate characters. The
  // length is passed, so no terminator is needed.
  napi_status st = napi_create_string_latin1(env, src.data(), src.size(), &script);
  // Running the script also runs the factory, which sets up the readers and tries to compile put,
  // but generates no record literal yet. If put cannot be compiled, the factory catches that and
  // uses the version with a rest parameter, so this call does not fail for that reason.
  if (st == napi_ok) st = napi_run_script(env, script, &factory_result);
  if (st != napi_ok) {
    // Either step may have failed; st holds the first failure, since the script is not run without
    // its source string.
    error = pending(env, st, "Failed to compile the decoder of a result");
    return false;
  }
  functions = factory_result;
  return true;
}

}  // namespace

// Tries the kept decoder, and otherwise compiles, unpacks and keeps a new one. A null environment
// is allowed and means that every call compiles again. The handles in out belong to the current
// call and must not be stored; the environment holds references instead.
bool get_decoder(napi_env env, Environment* environment, const DecoderSource& source, Decoder& out, CallError& error) {
  // The key is compared by address, so a hit never builds the description text. A lookup that
  // fails partway may leave some of out filled, which does no harm because the path below sets all
  // four members before it returns true.
  if (environment != nullptr && environment->decoder(env, source.key, out)) return true;
  napi_value functions = nullptr;
  if (!compile_decoder(env, source, functions, error)) return false;
  // The indexes follow the array at the end of the factory: 0 start, 1 put, 2 decode, 3 extend.
  // Changing the order there means changing it here, since nothing checks which function lands in
  // which member.
  napi_status st = napi_get_element(env, functions, 0, &out.start);
  if (st == napi_ok) st = napi_get_element(env, functions, 1, &out.put);
  if (st == napi_ok) st = napi_get_element(env, functions, 2, &out.decode);
  if (st == napi_ok) st = napi_get_element(env, functions, 3, &out.extend);
  // The first failing read stops the rest, so out may be half filled here and must not be used
  // when the result is false.
  if (st != napi_ok) {
    error = pending(env, st, "Failed to read the decoder of a result");
    return false;
  }
  // Keeping comes last, so that only a complete set is stored. It reports no failure because none
  // matters to this call: the handles in out work either way, and a later call would just compile
  // again.
  if (environment != nullptr) environment->keep_decoder(env, source.key, out);
  return true;
}

}  // namespace edgar::js
