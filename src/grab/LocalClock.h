// The local clock, read for a capture's file name.
#pragma once

#include "output/CaptureName.h"

namespace grabnook {

LocalTime LocalClock();

}  // namespace grabnook
