// The full path of the running executable.
#pragma once

#include <string>

namespace grabnook {

std::string ExecutablePath();

}  // namespace grabnook
