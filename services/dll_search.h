// Where the process looks for DLLs loaded by bare name.
//
// Windows looks in the program's own folder first (and in the current folder) for any DLL
// that is not one of its known DLLs, so a file dropped beside the program would run in place
// of a system one. After RestrictDllSearchToSystemFolder every later load by name, the
// program's and the system's own on its behalf (GDI+ codecs, MCI drivers, in-process COM
// servers), looks in the system folder only. DLLs imported by the program file itself are
// loaded before any of its code runs: they must be known DLLs or delay imports.
#pragma once

namespace tovik {

// Call first thing in the process. Systems without the restricted search keep the usual one,
// minus the current folder.
void RestrictDllSearchToSystemFolder();

}  // namespace tovik
