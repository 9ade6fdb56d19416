// A JSON document held in the system's script engine (JavaScript).
//
// The document is a global variable of the engine; every operation composes a short script,
// hands it to the engine and converts the answer. Paths are script member paths below the
// document ("msg['app_bb']", "[0].name", "" for the whole document). JSON texts are checked
// against the grammar before the engine sees them and reach it only as literals built from
// their values, never as code (json_text.h); numbers travel exactly both ways.
//
// Backslash convention: texts stored by SetValue, ArrayPush and SetArrayItem in text mode keep
// their backslashes as U+2400, and every reading operation turns U+2400 back into a backslash.
// A stored text therefore reads back unchanged, and in JSON output its backslashes stand
// unescaped, so a caller can put JSON escapes ("\u4e2d", "\n") into a text on purpose.
//
// A copy shares the engine and its document. One object is used on the thread that built it.
#pragma once

#include "services/array.h"
#include "services/com_ptr.h"
#include "services/variant.h"

namespace tovik {

enum class JsonType { Null = 0, Boolean = 1, Number = 2, Object = 4, Array = 5, String = 6, Other = -1 };

class JsonObject {
 public:
  JsonObject();
  ~JsonObject();
  JsonObject(const JsonObject& other);
  JsonObject& operator=(const JsonObject& other);

  // Starts a fresh engine with the support script and an empty document.
  void StartEngine();
  // Restarts the engine; true when the text parsed to something other than null.
  bool Parse(const Text& json);

  // The operations that change the document return the statement's value as a boolean: true
  // for true or a non-zero number, false for anything without a boolean form or a rejected
  // statement.
  bool Clear();
  Text ToText();
  // asJson: the value is JSON text; over an existing object it merges members, over an
  // existing array it appends elements.
  bool SetValue(const Text& path, const Text& value, bool asJson = false);
  bool SetExpression(const Text& path, const Text& expression);
  // Replaces the path by its full script expression; true when the value there exists.
  bool ResolvePath(Text& path);
  JsonType TypeOf(Text path);
  Text GetText(Text path, bool asJson = false);
  int MemberNames(Array<Text>& names, Text path);
  int ArrayLength(Text path);
  // A new object with its own engine holding a copy of the value.
  JsonObject GetObject(Text path);
  // raw: the value is JSON text. A member that is not an array becomes an empty one first.
  bool ArrayPush(const Text& value, Text path, bool raw = false);
  JsonObject GetArrayObject(int index, Text path);
  Text GetArrayText(int index, Text path, bool asJson = false);
  bool SetArrayItem(int index, Text path, const Text& value, bool raw = false);
  bool RemoveArrayItem(int index, Text path);
  bool DeleteMember(Text path);
  bool SetNumber(Text path, double number);
  double GetNumber(Text path);
  Text GetJson(Text path);
  ComPtr<IDispatch> ScriptObject() const { return engine_; }

 private:
  Variant Evaluate(const Text& script, bool* succeeded = nullptr);
  bool EvaluateBool(const Text& script);
  Text EvaluateText(const Text& script);
  // The value's JSON text, numbers in their shortest exact form.
  Text EvaluateJson(const Text& expression);
  Text ValueExpression(const Text& value, bool raw) const;

  Text variableName_ = "da";
  ComPtr<IDispatch> engine_;
  int comInitialisations_ = 0;
};

}  // namespace tovik
