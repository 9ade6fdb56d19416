#include "app/update_verify.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include "services/encoding.h"

namespace tovik {
namespace {

bool SignatureVerifies(const std::wstring& path) {
  WINTRUST_FILE_INFO file = {};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = path.c_str();
  WINTRUST_DATA data = {};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const LONG result = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  return result == ERROR_SUCCESS;
}

// The algorithm OID, its parameters and the key bits of a certificate's public key, as one
// text: equal texts mean the same key.
Text PublicKeyText(const CERT_PUBLIC_KEY_INFO& key) {
  Text text = key.Algorithm.pszObjId ? key.Algorithm.pszObjId : "";
  text.push_back('\0');
  text.append(reinterpret_cast<const char*>(key.Algorithm.Parameters.pbData),
              key.Algorithm.Parameters.cbData);
  text.push_back('\0');
  text.append(reinterpret_cast<const char*>(key.PublicKey.pbData), key.PublicKey.cbData);
  return text;
}

// The public key of the certificate that made the file's embedded signature.
Text SignerKey(const std::wstring& path) {
  HCERTSTORE store = nullptr;
  HCRYPTMSG message = nullptr;
  if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(),
                        CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED, CERT_QUERY_FORMAT_FLAG_BINARY,
                        0, nullptr, nullptr, nullptr, &store, &message, nullptr)) {
    return {};
  }
  Text key;
  DWORD size = 0;
  if (CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) && size > 0) {
    std::string buffer(size, '\0');
    if (CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) {
      const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(buffer.data());
      CERT_INFO wanted = {};
      wanted.Issuer = signer->Issuer;
      wanted.SerialNumber = signer->SerialNumber;
      PCCERT_CONTEXT certificate =
          CertFindCertificateInStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                     CERT_FIND_SUBJECT_CERT, &wanted, nullptr);
      if (certificate) {
        if (certificate->pCertInfo->SubjectPublicKeyInfo.PublicKey.cbData > 0) {
          key = PublicKeyText(certificate->pCertInfo->SubjectPublicKeyInfo);
        }
        CertFreeCertificateContext(certificate);
      }
    }
  }
  CryptMsgClose(message);
  CertCloseStore(store, 0);
  return key;
}

}  // namespace

Text VerifiedSignerKey(const Text& path) {
  const std::wstring wide = ToWide(path);
  if (!SignatureVerifies(wide)) return {};
  return SignerKey(wide);
}

int VerifyUpdateFile(const Text& downloadPath, const Text& runningPath) {
  const Text running = VerifiedSignerKey(runningPath);
  if (running.empty()) return 0;
  return VerifiedSignerKey(downloadPath) == running ? 1 : 0;
}

Text RunningProgramPath() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? Text(path, length) : Text();
}

}  // namespace tovik
