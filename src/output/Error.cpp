#include "output/Error.h"

namespace grabnook {

std::string ErrorBoxText(const std::string& message) {
    // Compared as unsigned bytes, so letters beyond ASCII also get the stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

}  // namespace grabnook
