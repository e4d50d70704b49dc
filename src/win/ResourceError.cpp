#include "win/SystemError.h"

namespace grabnook::win {

Error ResourceError(DWORD code) {
    // Code 0 would read "completed successfully": GDI often fails without setting one.
    const std::string message = code == ERROR_SUCCESS ? std::string() : SystemMessage(code);
    return Error(message.empty() ? "Out of system resources" : message);
}

}  // namespace grabnook::win
