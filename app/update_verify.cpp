/*
 * Decides whether a downloaded program file may replace the running one. The trust, certificate
 * and version DLLs are loaded on first use into function tables kept in function-local statics,
 * and every check gives empty text or 0 when its table lacks a function. VerifyUpdateFile runs
 * WinVerifyTrust on the running file and then on the download, and compares the public keys of the
 * certificates that signed each. AcceptUpdateFile reads the download's version resource only after
 * that passes, and hands it to IsNewerVersion. The last two functions return the running program's
 * path as ANSI and as wide text.
 */
#include "app/update_verify.h"

#include <windows.h>
#include <softpub.h>
#include <winver.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <string>

#include "app/update_check.h"
#include "services/encoding.h"
#include "services/system_library.h"

namespace tovik {
namespace {

// The trust and certificate DLLs, loaded when an update is first verified rather than imported:
// a start does not need them. Kept for the life of the process once loaded.
struct TrustFunctions {
  decltype(&::WinVerifyTrust) winVerifyTrust = nullptr;
  decltype(&::CryptQueryObject) cryptQueryObject = nullptr;
  decltype(&::CryptMsgGetParam) cryptMsgGetParam = nullptr;
  decltype(&::CryptMsgClose) cryptMsgClose = nullptr;
  decltype(&::CertFindCertificateInStore) certFindCertificateInStore = nullptr;
  decltype(&::CertFreeCertificateContext) certFreeCertificateContext = nullptr;
  decltype(&::CertCloseStore) certCloseStore = nullptr;

  // All seven pointers must be found: one missing export makes both SignatureVerifies and
  // SignerKey refuse every file.
  bool Complete() const {
    return winVerifyTrust && cryptQueryObject && cryptMsgGetParam && cryptMsgClose &&
           certFindCertificateInStore && certFreeCertificateContext && certCloseStore;
  }
};

const TrustFunctions& Trust() {
  // The lambda runs once, on the first call. The SystemLibrary objects are never deleted, so the
  // found pointers stay callable for the rest of the process.
  static const TrustFunctions functions = [] {
    const SystemLibrary* const wintrust = new SystemLibrary(L"wintrust.dll");
    const SystemLibrary* const crypt32 = new SystemLibrary(L"crypt32.dll");
    TrustFunctions found;
    found.winVerifyTrust = wintrust->Find<decltype(found.winVerifyTrust)>("WinVerifyTrust");
    found.cryptQueryObject = crypt32->Find<decltype(found.cryptQueryObject)>("CryptQueryObject");
    found.cryptMsgGetParam = crypt32->Find<decltype(found.cryptMsgGetParam)>("CryptMsgGetParam");
    found.cryptMsgClose = crypt32->Find<decltype(found.cryptMsgClose)>("CryptMsgClose");
    found.certFindCertificateInStore =
        crypt32->Find<decltype(found.certFindCertificateInStore)>("CertFindCertificateInStore");
    found.certFreeCertificateContext =
        crypt32->Find<decltype(found.certFreeCertificateContext)>("CertFreeCertificateContext");
    found.certCloseStore = crypt32->Find<decltype(found.certCloseStore)>("CertCloseStore");
    return found;
  }();
  return functions;
}

bool SignatureVerifies(const std::wstring& path) {
  const TrustFunctions& trust = Trust();
  // Without the system's trust functions nothing can be shown to be signed.
  if (!trust.Complete()) return false;
  WINTRUST_FILE_INFO file = {};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = path.c_str();
  WINTRUST_DATA data = {};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  // Revocation is checked for every certificate in the chain, which can wait on the network.
  data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const LONG result = trust.winVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  // The close call releases the state the verify call kept in data. Its own result is ignored;
  // only the verify result decides.
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  trust.winVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  return result == ERROR_SUCCESS;
}

// The algorithm OID, its parameters and the key bits of a certificate's public key, as one
// text: equal texts mean the same key.
Text PublicKeyText(const CERT_PUBLIC_KEY_INFO& key) {
  // A null OID becomes empty text. The '\0' separators keep fields apart: without them, OID "1.2"
  // with parameters "3" and OID "1.23" with no parameters would give the same text.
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
  const TrustFunctions& trust = Trust();
  if (!trust.Complete()) return {};
  HCERTSTORE store = nullptr;
  HCRYPTMSG message = nullptr;
  // Only an embedded PKCS #7 signature in binary form is accepted. On failure no handles were
  // opened, so returning at once leaves nothing to close.
  if (!trust.cryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(),
                              CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                              CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr,
                              &store, &message, nullptr)) {
    return {};
  }
  Text key;
  DWORD size = 0;
  // The first call passes no buffer and only learns the size; the second call fills a buffer of
  // that size.
  if (trust.cryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) && size > 0) {
    std::string buffer(size, '\0');
    if (trust.cryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) {
      const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(buffer.data());
      // For CERT_FIND_SUBJECT_CERT only Issuer and SerialNumber are compared. The signer is
      // therefore looked up in the signature's own store by these two fields.
      CERT_INFO wanted = {};
      wanted.Issuer = signer->Issuer;
      wanted.SerialNumber = signer->SerialNumber;
      PCCERT_CONTEXT certificate =
          trust.certFindCertificateInStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                           CERT_FIND_SUBJECT_CERT, &wanted, nullptr);
      if (certificate) {
        // Empty key bits leave key empty, and an empty key never matches in VerifyUpdateFile.
        if (certificate->pCertInfo->SubjectPublicKeyInfo.PublicKey.cbData > 0) {
          key = PublicKeyText(certificate->pCertInfo->SubjectPublicKeyInfo);
        }
        trust.certFreeCertificateContext(certificate);
      }
    }
  }
  // Both handles from a successful query are closed on every path below it.
  trust.cryptMsgClose(message);
  trust.certCloseStore(store, 0);
  return key;
}

// The version DLL, loaded as the trust DLLs are.
struct VersionFunctions {
  decltype(&::GetFileVersionInfoSizeW) infoSize = nullptr;
  decltype(&::GetFileVersionInfoW) info = nullptr;
  decltype(&::VerQueryValueW) query = nullptr;
};

const VersionFunctions& Versions() {
  static const VersionFunctions functions = [] {
    const SystemLibrary* const library = new SystemLibrary(L"version.dll");
    VersionFunctions found;
    found.infoSize = library->Find<decltype(found.infoSize)>("GetFileVersionInfoSizeW");
    found.info = library->Find<decltype(found.info)>("GetFileVersionInfoW");
    found.query = library->Find<decltype(found.query)>("VerQueryValueW");
    return found;
  }();
  return functions;
}

}  // namespace

Text FileVersionText(const Text& path) {
  const VersionFunctions& versions = Versions();
  if (!versions.infoSize || !versions.info || !versions.query) return {};
  const std::wstring wide = ToWide(path);
  DWORD ignored = 0;
  // A size of 0 means the file has no version resource or could not be read.
  const DWORD size = versions.infoSize(wide.c_str(), &ignored);
  if (size == 0) return {};
  std::string block(size, '\0');
  if (!versions.info(wide.c_str(), 0, size, block.data())) return {};
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root query "\\" yields the fixed block. A short block or a wrong signature gives empty
  // text rather than a garbled version.
  if (!versions.query(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
      length < sizeof *fixed || fixed->dwSignature != VS_FFI_SIGNATURE) {
    return {};
  }
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}

Text VerifiedSignerKey(const Text& path) {
  const std::wstring wide = ToWide(path);
  // The key is read only from a file whose signature has already verified.
  if (!SignatureVerifies(wide)) return {};
  return SignerKey(wide);
}

int VerifyUpdateFile(const Text& downloadPath, const Text& runningPath) {
  const Text running = VerifiedSignerKey(runningPath);
  // An unsigned running program yields an empty key, so nothing can replace it and the download is
  // never examined.
  if (running.empty()) return 0;
  // A download without a key gives empty text, which cannot equal the non-empty running key.
  return VerifiedSignerKey(downloadPath) == running ? 1 : 0;
}

int AcceptUpdateFile(const Text& downloadPath, const Text& runningPath,
                     const Text& runningVersion) {
  if (VerifyUpdateFile(downloadPath, runningPath) != 1) return 0;
  // The download's version resource is read only after both signatures and keys have passed.
  return IsNewerVersion(FileVersionText(downloadPath), runningVersion);
}

Text RunningProgramPath() {
  char path[MAX_PATH] = {};
  // A name that does not fit comes back truncated with length MAX_PATH, so only 0 < length <
  // MAX_PATH counts as a whole path.
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? Text(path, length) : Text();
}

std::wstring RunningProgramPathWide() {
  // Long paths have no fixed limit: grow until the name fits.
  for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
    std::wstring path(size, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) return {};
    // A length equal to size means the name was cut off, so the buffer doubles.
    if (length < size) return path.substr(0, length);
  }
  return {};
}

}  // namespace tovik
