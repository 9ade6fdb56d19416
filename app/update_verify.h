// Whether a downloaded program file may replace the running one: its Authenticode signature
// must verify, and it must name the same signer as the running program file. An unsigned
// running program accepts nothing, so a build without a signature can never be replaced.
#pragma once

#include "services/bytes.h"

namespace tovik {

// The signer's subject of a file whose signature verifies; empty otherwise.
Text VerifiedSignerSubject(const Text& path);
// 1 when both files verify and their signers' subjects are equal and not empty.
int VerifyUpdateFile(const Text& downloadPath, const Text& runningPath);
// The running program file's full path.
Text RunningProgramPath();

}  // namespace tovik
