#include "platform/win32/win_data_protection.h"

#include <algorithm>
#include <iterator>

#include <windows.h>
#include <dpapi.h>

namespace vlm {

namespace {
struct LocalBlob {
    DATA_BLOB blob{0, nullptr};
    ~LocalBlob() {
        if (blob.pbData) {
            SecureZeroMemory(blob.pbData, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
};
}  // namespace

std::optional<std::vector<std::uint8_t>> WinDataProtection::Protect(const std::string& plain) {
    DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
    LocalBlob out;
    if (!CryptProtectData(&in, L"Velmora", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob))
        return std::nullopt;
    return std::vector<std::uint8_t>(out.blob.pbData, out.blob.pbData + out.blob.cbData);
}

std::optional<std::string> WinDataProtection::Unprotect(const std::vector<std::uint8_t>& blob) {
    if (blob.empty()) return std::nullopt;
    DATA_BLOB in{static_cast<DWORD>(blob.size()), const_cast<BYTE*>(blob.data())};
    LocalBlob out;
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob))
        return std::nullopt;
    return std::string(reinterpret_cast<char*>(out.blob.pbData), out.blob.cbData);
}

bool WinDataProtection::IsProtectedData(const std::vector<std::uint8_t>& blob) {
    // What CryptProtectData writes begins with its structure version, 1 (little-endian),
    // followed by the provider's and the master key's GUIDs and much more; typed text that
    // happens to be Base64 does not decode to that. The provider GUID is not checked: it is
    // the system's to choose.
    static const std::uint8_t version[] = {0x01, 0x00, 0x00, 0x00};
    constexpr size_t kShortestBlob = 4 + 16 + 4 + 16;
    return blob.size() >= kShortestBlob && std::equal(std::begin(version), std::end(version), blob.begin());
}

}  // namespace vlm
