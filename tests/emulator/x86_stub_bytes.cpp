// Prints the 32-bit stub bytes the library writes, for the emulator test to run:
//   x86_stub_bytes OBJECT OPERATION EPILOGUE WORDS[c] ...   (numbers in hex; "c": caller cleans)
// One line for the shared epilogue ("epilogue HEX"), then one per requested stub
// ("stub WORDS[c] HEX").
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/core/callback_thunk.h"

namespace {

void PrintLine(const char* label, const char* name, const tovik::Bytes& bytes) {
  std::printf("%s %s ", label, name);
  for (std::uint8_t byte : bytes) std::printf("%02x", byte);
  std::printf("\n");
}

std::uint32_t Hex(const char* text) {
  return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 16));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: x86_stub_bytes OBJECT OPERATION EPILOGUE WORDS[c]...\n");
    return 2;
  }
  PrintLine("epilogue", "-", tovik::X86ThunkEpilogue());
  for (int i = 4; i < argc; ++i) {
    char* end = nullptr;
    tovik::ThunkOptions options;
    options.argumentWords = static_cast<int>(std::strtol(argv[i], &end, 10));
    options.callerCleans = *end == 'c';
    PrintLine("stub", argv[i],
              tovik::AssembleX86Thunk(Hex(argv[1]), Hex(argv[2]), Hex(argv[3]), options));
  }
  return 0;
}
