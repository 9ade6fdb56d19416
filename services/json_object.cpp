/*
 * Keeps a JSON document as a global variable inside a COM script engine and turns each operation
 * into a script evaluated there. Construction initialises COM and starts the engine with the
 * support script; Parse restarts it, so each parse begins on a fresh engine. Path operations first
 * run ResolvePath to put the variable name in front, then compose an expression. Text values enter
 * as escaped single-quoted strings, and JSON values enter as literals checked by
 * JsonScriptLiteral. Reads pass through get__json or get__text, and ExpandNumberCodes turns their
 * number codes back into digits.
 */
#include "services/json_object.h"

#include <cstdio>

#include "services/automation.h"
#include "services/com_init.h"
#include "services/encoding.h"
#include "services/json_support_script.h"
#include "services/json_text.h"
#include "services/text_search.h"

namespace tovik {
namespace {

// Appended to reading expressions: every str_Code marker found by str_reg becomes a backslash
// again, undoing StoredText.
constexpr char kBackslashesBack[] = ".replace(str_reg, '\\\\')";

// The text as the body of a single-quoted script string.
Text ScriptStringBody(const Text& raw) {
  // Bytes that are no GBK character could pair with an escape's backslash on the way to
  // UTF-16 and free a quote; the round trip makes every byte pair a real character first.
  const Text text = FromWide(ToWide(raw, kCodePageGbk), kCodePageGbk);
  Text out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A GBK lead byte and the byte after it are copied as a pair. Escaping a trail byte such as
    // 0x5C would split the character.
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) {  // its trail byte is no quote
      out += text[i];
      out += text[++i];
      continue;
    }
    // Backslashes, both quotes and line breaks are escaped so the text stays one single-line
    // literal; tabs and other bytes pass through.
    switch (text[i]) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += text[i];
    }
  }
  return out;
}

// The value of a JSON text as a script expression; a text that is no JSON becomes an
// expression that fails, as the engine's JSON.parse would.
Text JsonValueExpression(const Text& json) {
  const std::optional<Text> literal = JsonScriptLiteral(json);
  // For example, "[1,2]" becomes "([1,2])", while "[1," becomes a call that throws, so the
  // assignment using it fails.
  return literal ? "(" + *literal + ")" : Text("(function () { throw new SyntaxError('JSON.parse'); })()");
}

Text StoredText(const Text& text) {
  Text out = "'";
  out += ScriptStringBody(text);
  // The script regex /\\/g matches one backslash and swaps it for the marker, so a stored "a\b"
  // reads back as "a\b".
  out += "'.replace(/\\\\/g, str_Code)";
  return out;
}

Text Stringified(const Text& expression) {
  return "get__json(" + expression + ")" + kBackslashesBack;
}

}  // namespace

JsonObject::JsonObject() { StartEngine(); }

JsonObject::~JsonObject() {
  engine_.Reset();
  // Only the initialisations this object made are undone; copies start their counter at zero and
  // never uninitialise.
  for (; comInitialisations_ > 0; --comInitialisations_) UninitCom();
}

JsonObject::JsonObject(const JsonObject& other)
    : variableName_(other.variableName_), engine_(other.engine_) {}

JsonObject& JsonObject::operator=(const JsonObject& other) {
  variableName_ = other.variableName_;
  engine_ = other.engine_;
  return *this;
}

void JsonObject::StartEngine() {
  // A failed InitCom is not counted, so the destructor does not undo it.
  if (InitCom()) ++comInitialisations_;
  engine_ = CreateAutomationObject(L"MSScriptControl.ScriptControl");
  // Without an engine the object stays empty, and Parse returns false.
  if (!engine_) return;
  PutProperty(engine_.get(), L"Language", Variant("JavaScript"));
  InvokeMember(engine_.get(), L"AddCode", DISPATCH_METHOD, {Variant(Text(kJsonSupportScript))},
               nullptr);
  // Declares the empty document, the marker character str_Code and the global regex str_reg that
  // the reads use.
  Evaluate("var " + variableName_ +
           " = {}, str_Code = String.fromCharCode(9216), str_reg = new RegExp(str_Code, 'g')");
}

Variant JsonObject::Evaluate(const Text& script, bool* succeeded) {
  return CallMethod(engine_.get(), L"Eval", {Variant(script)}, succeeded);
}

bool JsonObject::EvaluateBool(const Text& script) { return Evaluate(script).ToBool(); }

Text JsonObject::EvaluateText(const Text& script) { return Evaluate(script).ToText(); }

Text JsonObject::EvaluateJson(const Text& expression) {
  return ExpandNumberCodes(EvaluateText(Stringified(expression)));
}

bool JsonObject::Parse(const Text& json) {
  if (engine_) {
    // Dropping this object's engine reference before rebuilding means the parse starts from the
    // support script alone.
    engine_.Reset();
    StartEngine();
  }
  if (!engine_) return false;
  // The document is null before the check, so a text rejected below leaves it null.
  Evaluate("var " + variableName_ + " = null");
  // Checked here first: only a literal built from valid JSON reaches the engine.
  const std::optional<Text> literal = JsonScriptLiteral(json);
  if (!literal) return false;
  InvokeMember(engine_.get(), L"AddCode", DISPATCH_METHOD,
               {Variant(variableName_ + " = " + *literal + ";")}, nullptr);
  // A valid "null" parses but still gives false.
  return EvaluateBool(variableName_ + " != null");
}

bool JsonObject::Clear() { return EvaluateBool(variableName_ + " = {}"); }

Text JsonObject::ToText() { return EvaluateJson(variableName_); }

bool JsonObject::ResolvePath(Text& path) {
  // A path that starts with the variable name and names an existing value is kept. Otherwise it is
  // prefixed: "" gives da, "[0].name" gives da[0].name, "msg" gives da.msg, and a missing "data"
  // gives da.data.
  if (path.compare(0, variableName_.size(), variableName_) == 0 && EvaluateBool(path + " != null")) {
    return true;
  }
  if (path.empty()) {
    path = variableName_;
  } else if (path[0] == '[') {
    path = variableName_ + path;
  } else {
    path = variableName_ + "." + path;
  }
  return EvaluateBool(path + " != null");
}

bool JsonObject::SetValue(const Text& path, const Text& value, bool asJson) {
  Text full = path;
  const bool exists = ResolvePath(full);
  if (!asJson) return EvaluateBool(full + " = " + StoredText(value));
  // Merging through get__extend; an empty JSON text counts as {}, so it changes nothing.
  if (exists) {
    return EvaluateBool(full + " = get__extend(" + full + ", " +
                        JsonValueExpression(value.empty() ? "{}" : value) + ")");
  }
  return EvaluateBool(full + " = " + JsonValueExpression(value));
}

bool JsonObject::SetExpression(const Text& path, const Text& expression) {
  Text full = path;
  ResolvePath(full);
  // The expression runs as script code through eval; it is not checked as JSON.
  return EvaluateBool(full + " = eval(" + expression + ")");
}

JsonType JsonObject::TypeOf(Text path) {
  ResolvePath(path);
  bool succeeded = false;
  // The succeeded flag keeps a failed evaluation from being reported as Null; such a path falls
  // through to the kind test.
  const Variant isNull = Evaluate(path + " == null", &succeeded);
  if (succeeded && isNull.ToBool()) return JsonType::Null;
  const Text kind = EvaluateText("Object.prototype.toString.call(" + path + ")");
  if (kind == "[object String]") return JsonType::String;
  if (kind == "[object Array]") return JsonType::Array;
  if (kind == "[object Object]") return JsonType::Object;
  if (kind == "[object Number]") return JsonType::Number;
  if (kind == "[object Boolean]") return JsonType::Boolean;
  return JsonType::Other;
}

Text JsonObject::GetText(Text path, bool asJson) {
  ResolvePath(path);
  if (asJson) return EvaluateJson(path);
  const Text text = EvaluateText("get__text(" + path + ")");
  // get__text marks non-numbers with a leading character 2, dropped here; numbers arrive as codes
  // that ExpandNumberCodes turns into digits.
  if (!text.empty() && text[0] == '\x02') return text.substr(1);
  return ExpandNumberCodes(text);
}

int JsonObject::MemberNames(Array<Text>& names, Text path) {
  ResolvePath(path);
  names = SplitText(EvaluateText("get__name_All(" + path + ")"), "\r\n");
  return names.Count();
}

int JsonObject::ArrayLength(Text path) {
  ResolvePath(path);
  // get__count gives 0 for anything that is not an array.
  return static_cast<int>(Evaluate("get__count(" + path + ")").ToLong());
}

JsonObject JsonObject::GetObject(Text path) {
  ResolvePath(path);
  JsonObject copy;
  // The copy is rebuilt from JSON text in its own engine, so its changes never reach this
  // document.
  copy.Parse(EvaluateJson(path));
  return copy;
}

Text JsonObject::ValueExpression(const Text& value, bool raw) const {
  return raw ? JsonValueExpression(value) : StoredText(value);
}

bool JsonObject::ArrayPush(const Text& value, Text path, bool raw) {
  ResolvePath(path);
  return EvaluateBool("if (Object.prototype.toString.call(" + path + ") != '[object Array]') { " +
                      path + " = new Array() } " + path + ".push(" + ValueExpression(value, raw) +
                      ")");
}

JsonObject JsonObject::GetArrayObject(int index, Text path) {
  ResolvePath(path);
  JsonObject copy;
  copy.Parse(EvaluateJson(path + "[" + std::to_string(index) + "]"));
  return copy;
}

Text JsonObject::GetArrayText(int index, Text path, bool asJson) {
  ResolvePath(path);
  const Text element = path + "[" + std::to_string(index) + "]";
  if (asJson) return EvaluateJson(element);
  // Element text comes from the engine's own conversion plus the marker swap, not from get__text.
  return EvaluateText(element + kBackslashesBack);
}

bool JsonObject::SetArrayItem(int index, Text path, const Text& value, bool raw) {
  ResolvePath(path);
  return EvaluateBool(path + "[" + std::to_string(index) + "] = " + ValueExpression(value, raw));
}

bool JsonObject::RemoveArrayItem(int index, Text path) {
  ResolvePath(path);
  // splice removes one element and shifts the later ones down one place.
  return EvaluateBool(path + ".splice(" + std::to_string(index) + ", 1)");
}

bool JsonObject::DeleteMember(Text path) {
  ResolvePath(path);
  return EvaluateBool("delete " + path);
}

bool JsonObject::SetNumber(Text path, double number) {
  ResolvePath(path);
  char buffer[40];
  // "%.13g" writes 13 significant digits, so 1234567.891 becomes "1234567.891" and 1e20 becomes
  // "1e+20".
  std::snprintf(buffer, sizeof buffer, "%.13g", number);
  return EvaluateBool(path + " = " + buffer);
}

double JsonObject::GetNumber(Text path) {
  ResolvePath(path);
  return Evaluate(path).ToDouble();
}

Text JsonObject::GetJson(Text path) {
  ResolvePath(path);
  return EvaluateJson(path);
}

}  // namespace tovik
