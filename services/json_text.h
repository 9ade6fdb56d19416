// JSON text checked against the grammar (RFC 8259) before the script engine sees it.
//
// The engine's own reader accepts texts that are no JSON and changes what some of them mean
// ("[1,,2]", "[012]" as octal), reads numbers inexactly and never returns from an exponent of
// ten digits. So a text is read here, strictly, and the engine gets a script literal that
// builds the same value: strings as escaped string literals, numbers in a form every engine
// reads exactly. The other way, the support script writes numbers as exact codes, and they
// are printed here in the shortest form that reads back as the same double.
#pragma once

#include <optional>

#include "services/bytes.h"

namespace tovik {

struct JsonLimits {
  int maxDepth = 512;  // nested arrays and objects; deeper texts are refused
};

// The script expression that builds the value of the JSON text (GBK), or nothing when the text
// is not JSON, nests too deep, or has an object key holding U+0000 (which the engine would cut).
std::optional<Text> JsonScriptLiteral(const Text& json, const JsonLimits& limits = {});

// The shortest text that reads back as exactly this double, laid out as the script language
// writes numbers (1e+21, 1e-7, 0.000001, 123.5); "NaN" and "Infinity" for the rest.
Text ShortestNumberText(double value);

// The text with every exact number code of the support script ("\x01" sign, high and low
// eight digits, binary exponent "\x02") replaced by its shortest number text.
Text ExpandNumberCodes(const Text& text);

}  // namespace tovik
