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
    // What CryptProtectData writes begins with its structure version (1, little-endian) and
    // the GUID of the default protection provider, df9d8cd0-1501-11d1-8c7a-00c04fc297eb.
    static const std::uint8_t header[] = {0x01, 0x00, 0x00, 0x00, 0xD0, 0x8C, 0x9D, 0xDF, 0x01, 0x15,
                                          0xD1, 0x11, 0x8C, 0x7A, 0x00, 0xC0, 0x4F, 0xC2, 0x97, 0xEB};
    return blob.size() > sizeof header && std::equal(std::begin(header), std::end(header), blob.begin());
}

}  // namespace vlm
