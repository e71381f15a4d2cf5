// A picture file (bitmap, icon, cursor, metafile, GIF or JPEG) loaded through the system's
// picture object and drawn stretched to a rectangle.
#pragma once

#include <windows.h>
#include <olectl.h>

#include <string>

namespace vlm {

class Picture {
public:
    Picture() = default;
    ~Picture() { Clear(); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // False, and empty, when the file is missing or not a picture.
    bool Load(const std::string& path);
    void Clear();
    bool Empty() const { return picture_ == nullptr; }
    void Draw(HDC dc, const RECT& target) const;

private:
    IPicture* picture_ = nullptr;
};

}  // namespace vlm
