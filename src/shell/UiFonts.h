// The fonts of the program's windows: "MS Sans Serif" at 8 points, plain, bold
// and underlined.
#pragma once

#include "win/Handles.h"

namespace grabnook {

class UiFonts {
public:
    UiFonts();
    HFONT Normal() const { return normal_.get(); }
    HFONT Bold() const { return bold_.get(); }
    HFONT Underlined() const { return underlined_.get(); }

private:
    win::unique_hfont normal_;
    win::unique_hfont bold_;
    win::unique_hfont underlined_;
};

}  // namespace grabnook
