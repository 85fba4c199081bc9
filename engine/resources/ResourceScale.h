#pragma once

namespace eng {

// The director's content scale factor (art pixels per design unit) as the resource classes use it
// to turn atlas pixels into points; never zero or negative.
struct ResourceScale {
    static float contentScaleFactor();
};

}  // namespace eng
