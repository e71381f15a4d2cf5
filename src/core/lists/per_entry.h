// The settings of one advanced schedule entry while an editor or a fired entry uses them:
// the lines themselves and the two flags that go with them.
#pragma once

#include <string>
#include <vector>

namespace vlm {

struct PerEntryState {
    std::vector<std::string> PerEntryData;
    // Set while an editor or a fired entry works on PerEntryData instead of its own files.
    bool PerEntryDataActive = false;
    // Set by an editor that rewrote PerEntryData; cleared by whoever consumes the change.
    bool PerEntryDataChanged = false;
    // Set while the advanced editor is loaded: only then do its working copies exist for
    // anyone. Copies a killed editor left behind were never confirmed and are never read.
    bool workingCopiesOpen = false;
};

}  // namespace vlm
