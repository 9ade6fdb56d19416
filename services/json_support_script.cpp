#include "services/json_support_script.h"

namespace tovik {

// Written for the oldest engines the control may run: no built-in JSON, no Array.isArray, no
// string indexing.
const char kJsonSupportScript[] = R"JS(
function get__count(c) {
  return Object.prototype.toString.call(c) === '[object Array]' ? c.length : 0;
}
function get__name_All(a) {
  var names = [], k;
  if (Object.prototype.toString.call(a) !== '[object Object]') return '';
  for (k in a) {
    if (typeof a[k] !== 'function') names.push(k);
  }
  return names.join('\r\n');
}
function get__extend(target, source) {
  var k, i;
  if (Object.prototype.toString.call(target) === '[object Array]') {
    for (i = 0; i < source.length; i += 1) target.push(source[i]);
    return target;
  }
  for (k in source) {
    switch (typeof target[k]) {
      case 'string': case 'boolean': case 'undefined': case 'number':
        target[k] = source[k];
        break;
      case 'object':
        target[k] = target[k] === null ? source[k] : get__extend(target[k], source[k]);
        break;
    }
  }
  return target;
}
// Scales an integer mantissa by a power of two in steps that are all exact, so a number built
// by it is the very double the host meant (the engine's own number reading is not exact).
function get__num(m, e) {
  var t32 = 4294967296;
  while (e >= 32) { m *= t32; e -= 32; }
  while (e <= -32) { m /= t32; e += 32; }
  while (e > 0) { m *= 2; e -= 1; }
  while (e < 0) { m /= 2; e += 1; }
  return m;
}
// A finite number as sign, high and low eight digits and a binary exponent, between the
// characters 1 and 2: every part is an integer the engine writes exactly, and the host prints
// the number in its shortest exact form.
function get__numCode(v) {
  var sign = '', m = v, e = 0, t32 = 4294967296, t21 = 2097152, t53 = t32 * t21, t85 = t53 * t32, high;
  if (m === 0) return '\x010,0,0\x02';
  if (m < 0) { sign = '-'; m = -m; }
  while (m >= t85) { m /= t32; e += 32; }
  while (m >= t53) { m /= 2; e += 1; }
  while (m < t21 && m !== Math.floor(m)) { m *= t32; e -= 32; }
  while (m !== Math.floor(m)) { m *= 2; e -= 1; }
  high = Math.floor(m / 100000000);
  return '\x01' + sign + high + ',' + (m - high * 100000000) + ',' + e + '\x02';
}
// A value as text: a number as its exact code, anything else after the character 2.
function get__text(v) {
  if (typeof v === 'number' && isFinite(v)) return get__numCode(v);
  return '\x02' + v.toString().replace(str_reg, '\\');
}
var JSON, get__json;
if (typeof JSON !== 'object' || JSON === null) JSON = {};
(function () {
  var gap, indent, rep, exact = false,
      escapable = /[\\\"\x00-\x1f\x7f-\x9f\u00ad\u0600-\u0604\u070f\u17b4\u17b5\u200c-\u200f\u2028-\u202f\u2060-\u206f\ufeff\ufff0-\uffff]/g,
      unsafe = /[\u0000\u00ad\u0600-\u0604\u070f\u17b4\u17b5\u200c-\u200f\u2028-\u202f\u2060-\u206f\ufeff\ufff0-\uffff]/g,
      meta = {'\b': '\\b', '\t': '\\t', '\n': '\\n', '\f': '\\f', '\r': '\\r', '"': '\\"', '\\': '\\\\'};
  function two(n) { return n < 10 ? '0' + n : String(n); }
  function unicodeEscape(c) { return '\\u' + ('0000' + c.charCodeAt(0).toString(16)).slice(-4); }
  function isArray(v) { return Object.prototype.toString.call(v) === '[object Array]'; }
  function quote(s) {
    escapable.lastIndex = 0;
    return '"' + s.replace(escapable, function (c) {
      var m = meta[c];
      return typeof m === 'string' ? m : unicodeEscape(c);
    }) + '"';
  }
  function wrap(open, close, parts, outer) {
    if (parts.length === 0) return open + close;
    if (!gap) return open + parts.join(',') + close;
    return open + '\n' + gap + parts.join(',\n' + gap) + '\n' + outer + close;
  }
  function member(key, holder) {
    var value = holder[key], outer = gap, parts = [], i, k, v;
    if (value && typeof value === 'object' && typeof value.toJSON === 'function') value = value.toJSON(key);
    if (typeof rep === 'function') value = rep.call(holder, key, value);
    switch (typeof value) {
      case 'string': return quote(value);
      case 'number': return isFinite(value) ? (exact ? get__numCode(value) : String(value)) : 'null';
      case 'boolean': return String(value);
      case 'object':
        if (!value) return 'null';
        gap += indent;
        if (isArray(value)) {
          for (i = 0; i < value.length; i += 1) {
            v = member(i, value);
            parts.push(v === undefined ? 'null' : v);
          }
          v = wrap('[', ']', parts, outer);
        } else {
          if (rep && typeof rep === 'object') {
            for (i = 0; i < rep.length; i += 1) {
              if (typeof rep[i] === 'string') {
                k = rep[i];
                v = member(k, value);
                if (v !== undefined) parts.push(quote(k) + (gap ? ': ' : ':') + v);
              }
            }
          } else {
            for (k in value) {
              if (Object.prototype.hasOwnProperty.call(value, k)) {
                v = member(k, value);
                if (v !== undefined) parts.push(quote(k) + (gap ? ': ' : ':') + v);
              }
            }
          }
          v = wrap('{', '}', parts, outer);
        }
        gap = outer;
        return v;
    }
    return undefined;
  }
  if (typeof Date.prototype.toJSON !== 'function') {
    Date.prototype.toJSON = function () {
      return isFinite(this.valueOf())
          ? this.getUTCFullYear() + '-' + two(this.getUTCMonth() + 1) + '-' + two(this.getUTCDate()) +
            'T' + two(this.getUTCHours()) + ':' + two(this.getUTCMinutes()) + ':' +
            two(this.getUTCSeconds()) + 'Z'
          : null;
    };
    String.prototype.toJSON = Number.prototype.toJSON = Boolean.prototype.toJSON =
        function () { return this.valueOf(); };
  }
  // JSON.stringify with the numbers as exact codes, whatever JSON the engine has of its own.
  get__json = function (value) {
    var wasExact = exact;
    gap = '';
    indent = '';
    rep = undefined;
    exact = true;
    try {
      return member('', {'': value});
    } finally {
      exact = wasExact;
    }
  };
  if (typeof JSON.stringify !== 'function') {
    JSON.stringify = function (value, replacer, space) {
      var i;
      gap = '';
      indent = '';
      if (typeof space === 'number') {
        for (i = 0; i < space; i += 1) indent += ' ';
      } else if (typeof space === 'string') {
        indent = space;
      }
      rep = replacer;
      if (replacer && typeof replacer !== 'function' &&
          (typeof replacer !== 'object' || typeof replacer.length !== 'number')) {
        throw new Error('JSON.stringify');
      }
      return member('', {'': value});
    };
  }
  if (typeof JSON.parse !== 'function') {
    JSON.parse = function (text, reviver) {
      var j;
      function walk(holder, key) {
        var k, v, value = holder[key];
        if (value && typeof value === 'object') {
          for (k in value) {
            if (Object.prototype.hasOwnProperty.call(value, k)) {
              v = walk(value, k);
              if (v !== undefined) value[k] = v; else delete value[k];
            }
          }
        }
        return reviver.call(holder, key, value);
      }
      text = String(text);
      unsafe.lastIndex = 0;
      text = text.replace(unsafe, unicodeEscape);
      // Only JSON may reach the engine: with escapes, strings, literals and numbers taken out
      // and opening brackets dropped, nothing but structure and white space may remain.
      if (/^[\],:{}\s]*$/.test(text
          .replace(/\\(?:["\\\/bfnrt]|u[0-9a-fA-F]{4})/g, '@')
          .replace(/"[^"\\\n\r]*"|true|false|null|-?\d+(?:\.\d*)?(?:[eE][+\-]?\d+)?/g, ']')
          .replace(/(?:^|:|,)(?:\s*\[)+/g, ''))) {
        j = eval('(' + text + ')');
        return typeof reviver === 'function' ? walk({'': j}, '') : j;
      }
      throw new SyntaxError('JSON.parse');
    };
  }
  if (typeof Object.prototype.toJSONString !== 'function') {
    Object.prototype.toJSONString = function (filter) { return JSON.stringify(this, filter); };
    Object.prototype.parseJSON = function (filter) { return JSON.parse(this, filter); };
  }
}());
)JS";

}  // namespace tovik
