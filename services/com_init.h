// COM initialisation of the calling thread, as every COM-based service brackets its work.
#pragma once

namespace tovik {

// CoInitialize(NULL); true when this call must be balanced by UninitCom (S_OK or S_FALSE).
bool InitCom();
void UninitCom();

// Initialises COM for its lifetime. A thread already in another apartment mode refuses the
// initialisation; then nothing is uninitialised, so the owner of that mode keeps it.
class ComScope {
 public:
  ComScope() : initialised_(InitCom()) {}
  ~ComScope() {
    if (initialised_) UninitCom();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

}  // namespace tovik
