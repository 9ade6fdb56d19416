// Building GDI+'s list of installed fonts ahead of the first font.
//
// GDI+ builds that list when a process asks for its first font family, by opening every
// installed font; with many or large fonts this takes longer than the rest of a window's first
// frame. StartFontWarmUp builds it on a worker thread while the caller goes on building its
// windows. GDI+ does not guard that list against two threads building it at once, so every
// font family is made only after AwaitFontWarmUp.
#pragma once

namespace tovik {

// Starts the worker, once per process; GDI+ must be running. Later calls do nothing.
void StartFontWarmUp();

// Returns once no warm-up is running (at once when none was started or it has ended).
void AwaitFontWarmUp();

}  // namespace tovik
