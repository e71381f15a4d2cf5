// Window positions on the screen, in twips: rescuing a window stored wholly off the
// screen, and pulling one wholly onto it.
#pragma once

namespace vlm {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A window wholly off the screen comes back to the nearest edge; one only partly off
// stays where it is.
Rect RescueWindow(Rect window, int screenWidth, int screenHeight);
// Left and top not below 0, right and bottom not beyond the screen.
Rect PullOntoScreen(Rect window, int screenWidth, int screenHeight);

}  // namespace vlm
