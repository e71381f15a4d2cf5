// Pictures from files (BMP, JPEG, GIF, PNG, TIFF, ICO), decoded by the Windows Imaging
// Component into a bitmap of the screen's format.
#pragma once

#include <string>

#include "platform/win32/scoped.h"

namespace vlm {

// The picture's first frame; no bitmap when the file cannot be read or decoded.
ScopedBitmap LoadPictureFile(const std::string& path);

}  // namespace vlm
