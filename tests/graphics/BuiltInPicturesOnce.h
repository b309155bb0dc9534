#pragma once

#include "resources/Pictures.h"

namespace qmtest {

// The program's own pictures, registered once for the process as start-up does. Tests
// that register pictures of their own use ids the program never uses.
inline void RegisterBuiltInPicturesOnce() {
    static const bool registered = (RegisterPictureResources(), true);
    (void)registered;
}

}  // namespace qmtest
