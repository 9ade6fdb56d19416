// Dispatching the calling thread's pending window messages from inside long work.
#pragma once

namespace tovik {

// Runs every message already queued for this thread, then returns. A WM_QUIT found on the way
// is posted again so the message loop that owns it still sees it.
void PumpPendingMessages();

}  // namespace tovik
