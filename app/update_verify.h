// Whether a downloaded program file may replace the running one: its Authenticode signature
// must verify, and its signer's certificate must carry the same public key as the running
// program file's signer. A name can be copied into any self-made certificate; the key cannot
// be used without its private half. An unsigned running program accepts nothing, so a build
// without a signature can never be replaced.
#pragma once

#include "services/bytes.h"

namespace tovik {

// The signer certificate's public key (algorithm and key bits, as encoded in the certificate)
// of a file whose embedded signature verifies; empty otherwise.
Text VerifiedSignerKey(const Text& path);
// 1 when both files verify and their signers' public keys are equal and not empty.
int VerifyUpdateFile(const Text& downloadPath, const Text& runningPath);
// The running program file's full path.
Text RunningProgramPath();

}  // namespace tovik
