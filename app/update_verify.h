// Whether a downloaded program file may replace the running one: its Authenticode signature
// must verify, and its signer's certificate must carry the same public key as the running
// program file's signer. A name can be copied into any self-made certificate; the key cannot
// be used without its private half. An unsigned running program accepts nothing, so a build
// without a signature can never be replaced.
// Only then is the file's own version read: it must be strictly newer than the running
// program's, so no old build signed with the same key (whoever answers the download) can come
// back. The file's resources are never read before its signature verified.
#pragma once

#include <string>

#include "services/bytes.h"

namespace tovik {

// The signer certificate's public key (algorithm and key bits, as encoded in the certificate)
// of a file whose embedded signature verifies; empty otherwise.
Text VerifiedSignerKey(const Text& path);
// 1 when both files verify and their signers' public keys are equal and not empty.
int VerifyUpdateFile(const Text& downloadPath, const Text& runningPath);
// The file version of a program file's version resource as "a.b.c.d"; empty without one.
Text FileVersionText(const Text& path);
// 1 when VerifyUpdateFile accepts the download and its file version is strictly newer than
// runningVersion (IsNewerVersion).
int AcceptUpdateFile(const Text& downloadPath, const Text& runningPath, const Text& runningVersion);
// The running program file's full path.
Text RunningProgramPath();
// The same as wide text: the ANSI one may hold ? for characters the code page lacks.
std::wstring RunningProgramPathWide();

}  // namespace tovik
