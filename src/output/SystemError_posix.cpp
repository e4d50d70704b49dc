#include <cerrno>
#include <cstring>

#include "output/Error.h"

namespace grabnook {

std::string OutOfMemoryText() { return std::strerror(ENOMEM); }

}  // namespace grabnook
