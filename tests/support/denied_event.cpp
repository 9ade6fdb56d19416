#include "tests/support/denied_event.h"

namespace tovik::test {

DeniedEvent::DeniedEvent(const Text& name) : name_(name) {
  ACL acl;
  SECURITY_DESCRIPTOR descriptor;
  if (!InitializeAcl(&acl, sizeof(acl), ACL_REVISION) ||
      !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE)) {
    return;
  }
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), &descriptor, FALSE};
  handle_ = CreateEventA(&attributes, FALSE, FALSE, name.c_str());
  existedBefore_ = handle_ && GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS);
}

DWORD DeniedEvent::CreationError() const {
  HANDLE again = CreateEventA(nullptr, FALSE, FALSE, name_.c_str());
  const DWORD error = GetLastError();
  if (!again) return error;
  CloseHandle(again);
  return 0;
}

DeniedEvent::~DeniedEvent() {
  if (handle_) CloseHandle(handle_);
}

}  // namespace tovik::test
