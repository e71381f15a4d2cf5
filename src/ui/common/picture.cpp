#include "ui/common/picture.h"

#include <objidl.h>

#include <vector>

#include "platform/win32/scoped.h"

namespace vlm {

bool Picture::Load(const std::string& path) {
    Clear();
    if (path.empty()) return false;
    ScopedFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > 256 * 1024 * 1024) return false;
    std::vector<char> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
        return false;
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
    ULONG written = 0;
    const LARGE_INTEGER start{};
    if (FAILED(stream->Write(bytes.data(), read, &written)) || written != read ||
        FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) {
        stream->Release();
        return false;
    }
    void* picture = nullptr;
    const HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(read), FALSE, IID_IPicture, &picture);
    stream->Release();
    if (FAILED(hr) || !picture) return false;
    picture_ = static_cast<IPicture*>(picture);
    return true;
}

void Picture::Clear() {
    if (picture_) picture_->Release();
    picture_ = nullptr;
}

void Picture::Draw(HDC dc, const RECT& r) const {
    if (!picture_) return;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture_->get_Width(&w);
    picture_->get_Height(&h);
    // The picture's rows run bottom-up in HIMETRIC.
    picture_->Render(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, h, w, -h, nullptr);
}

}  // namespace vlm
