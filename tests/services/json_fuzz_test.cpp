// Random and mutated documents through JsonObject::Parse: every one must come back, at once,
// and whatever parses must print to a text that parses to itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "services/json_object.h"

namespace tovik {
namespace {

// A fixed sequence on every machine and compiler (the standard engines' distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // Each call advances the state by a fixed odd increment, then scrambles a copy with two
  // xor-shift-and-multiply rounds and a final xor-shift, so one seed always yields one sequence.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Modulo reduction: n must be positive, since zero would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // Chance(30) is true when Below(100) gives 0 to 29, so 30 draws in 100 on average.
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

Text Digits(Random& random, int count) {
  Text out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + random.Below(10));
  return out;
}

// Text in JSON number grammar: optional minus, then a lone 0 or a nonzero digit followed by up to
// 39 more, an optional fraction of 1 to 30 digits, and an optional exponent with optional sign.
// The exponent has 1 to 3 digits, or in one draw of five 1 to 14, enough to pass a double's range.
Text RandomNumber(Random& random) {
  Text out = random.Chance(30) ? "-" : "";
  if (random.Chance(20)) {
    out += '0';
  } else {
    out += static_cast<char>('1' + random.Below(9));
    out += Digits(random, random.Below(40));
  }
  if (random.Chance(40)) {
    out += '.';
    out += Digits(random, 1 + random.Below(30));
  }
  if (random.Chance(40)) {
    out += random.Chance(50) ? "e" : "E";
    if (random.Chance(60)) out += random.Chance(50) ? "-" : "+";
    out += Digits(random, 1 + random.Below(random.Chance(20) ? 14 : 3));
  }
  return out;
}

// A quoted string of 0 to 7 pieces from a fixed list of plain and non-ASCII characters, valid
// escapes including a surrogate pair and lone surrogates, and texts such as a single quote and
// '</'.
Text RandomString(Random& random) {
  static const char* const kPieces[] = {
      "a", "Z", " ", "中", "文", "\\n", "\\\\", "\\\"", "\\/", "\\t", "\\u0000", "\\u001f",
      "\\ud83d\\ude00", "\\ud800", "\\udfff", "\\u2028", "\\u4e2d", "'", "</", "\\b",
  };
  Text out = "\"";
  const int count = random.Below(8);
  for (int i = 0; i < count; ++i) out += kPieces[random.Below(static_cast<int>(std::size(kPieces)))];
  out += '"';
  return out;
}

// Past depth 6 only kinds 0 to 4 (scalars) are drawn, which bounds nesting. Arrays and objects
// hold 0 to 4 members, object keys come from RandomString, and the colon's spacing varies.
Text RandomValue(Random& random, int depth) {
  const int kind = depth > 6 ? random.Below(5) : random.Below(7);
  switch (kind) {
    case 0: return RandomNumber(random);
    case 1: return RandomString(random);
    case 2: return "true";
    case 3: return "false";
    case 4: return "null";
    case 5: {
      Text out = "[";
      const int count = random.Below(5);
      for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        out += RandomValue(random, depth + 1);
      }
      out += ']';
      return out;
    }
    default: {
      Text out = "{";
      const int count = random.Below(5);
      for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        out += RandomString(random);
        out += random.Chance(50) ? ":" : " : ";
        out += RandomValue(random, depth + 1);
      }
      out += '}';
      return out;
    }
  }
}

// One to four edits at random positions: delete 1 to 3 characters (erase stops at the end), insert
// or overwrite with a stray character, duplicate a run of up to 8 characters in place, or
// truncate. The loop stops once the text is empty, since Below(0) would divide by zero.
Text Mutated(Random& random, Text text) {
  // Stray characters: structural marks, digits, exponent and sign characters, first letters of
  // literals, whitespace, a quote, and several raw bytes. sizeof minus 1 leaves out the
  // terminating zero.
  static const char kStray[] = "[]{},:\"\\0123456789eE+-. tfn\x01\x7f\x81\xa1\xff\t\r\n'";
  const int edits = 1 + random.Below(4);
  for (int i = 0; i < edits && !text.empty(); ++i) {
    const auto at = static_cast<std::size_t>(random.Below(static_cast<int>(text.size())));
    switch (random.Below(5)) {
      case 0: text.erase(at, 1 + static_cast<std::size_t>(random.Below(3))); break;
      case 1: text.insert(at, 1, kStray[random.Below(static_cast<int>(sizeof kStray - 1))]); break;
      case 2: text[at] = kStray[random.Below(static_cast<int>(sizeof kStray - 1))]; break;
      case 3: text.insert(at, text.substr(at, 1 + static_cast<std::size_t>(random.Below(8)))); break;
      default: text.resize(at); break;
    }
  }
  return text;
}

// Deeply nested text: 1 to 600 levels, or up to 5000 in one draw of five, of arrays or of objects
// keyed 'a', around a number or '[]'. One time in five the closer count is random from 0 to
// depth+1, leaving the text short of closers or with extras.
Text Nested(Random& random) {
  const int depth = 1 + random.Below(random.Chance(20) ? 5000 : 600);
  const bool objects = random.Chance(40);
  Text out;
  for (int i = 0; i < depth; ++i) out += objects ? "{\"a\":" : "[";
  out += random.Chance(50) ? RandomNumber(random) : "[]";
  const int closers = random.Chance(80) ? depth : random.Below(depth + 2);
  for (int i = 0; i < closers; ++i) out += objects ? "}" : "]";
  return out;
}

// A quarter are valid values, a quarter nested texts and half mutated values.
Text RandomDocument(Random& random) {
  switch (random.Below(4)) {
    case 0: return RandomValue(random, 0);
    case 1: return Nested(random);
    default: return Mutated(random, RandomValue(random, 0));
  }
}

// Written only by the worker thread and read by the test only after join, so the fields need no
// atomics.
struct FuzzOutcome {
  int parsed = 0;
  int refused = 0;
  long long slowestMs = 0;
  std::vector<std::string> failures;
};

constexpr int kDocuments = 3000;
constexpr long long kBoundMs = 10000;  // per document; a hang never returns at all

void RunFuzz(std::atomic<int>* current, FuzzOutcome* outcome) {
  // The fixed seed makes document i the same on every run, which the hang message's index relies
  // on.
  Random random(20261214);
  JsonObject json;
  JsonObject again;
  for (int i = 0; i < kDocuments; ++i) {
    // Stored before parsing, so a timeout can name the document that never returned.
    current->store(i);
    const Text document = RandomDocument(random);
    // Millisecond tick count around the parse; a slow document is recorded as a failure but the
    // run continues.
    const ULONGLONG start = GetTickCount64();
    const bool parsed = json.Parse(document);
    const auto elapsed = static_cast<long long>(GetTickCount64() - start);
    if (elapsed > outcome->slowestMs) outcome->slowestMs = elapsed;
    if (elapsed > kBoundMs) {
      outcome->failures.push_back(std::string("slow: ") + std::to_string(elapsed) + " ms for " + document.substr(0, 200));
    }
    if (!parsed) {
      ++outcome->refused;
      continue;
    }
    ++outcome->parsed;
    const Text printed = json.ToText();
    // A lone number beyond a double's range is Infinity, printed as null, which no document is.
    if (printed == "null") continue;
    // Round trip: the printed text must parse again and print to the same text.
    if (!again.Parse(printed) || again.ToText() != printed) {
      outcome->failures.push_back(std::string("does not read back: ") + document.substr(0, 200) + " printed " +
                                  printed.substr(0, 200));
    }
  }
}

TEST(JsonFuzz, EveryDocumentComesBackAndWhatParsesPrintsStably) {
  std::atomic<int> current{0};
  FuzzOutcome outcome;
  // The fuzz runs on its own thread so the test can wait on the future with a deadline and report
  // a parse that never returns.
  std::packaged_task<void()> task([&] { RunFuzz(&current, &outcome); });
  std::future<void> done = task.get_future();
  std::thread worker(std::move(task));
  // One deadline of 150 s covers all 3000 documents.
  if (done.wait_for(std::chrono::seconds(150)) != std::future_status::ready) {
    worker.detach();  // stuck inside the engine; the process ends with the test run
    FAIL() << "document " << current.load() << " of the fixed sequence never came back";
  }
  worker.join();
  for (const std::string& failure : outcome.failures) ADD_FAILURE() << failure;
  // Both roads must have been taken often, or the generator has gone wrong.
  EXPECT_GT(outcome.parsed, kDocuments / 10);
  EXPECT_GT(outcome.refused, kDocuments / 10);
  std::printf("parsed %d, refused %d, slowest %lld ms\n", outcome.parsed, outcome.refused, outcome.slowestMs);
}

}  // namespace
}  // namespace tovik
