/*
 * Overrides the user's LogPixels value for the lifetime of a SystemDpi object. The constructor
 * stores the old number in before_ and then writes the new one; the destructor uses before_ to
 * undo the change. Nested objects must be destroyed in reverse order, or an outer value is put
 * back too early.
 */
#include "SystemDpi.h"

#include <stdexcept>

#include "win/Handles.h"

namespace grabnook::e2e {
namespace {

constexpr char DesktopKeyPath[] = "Control Panel\\Desktop";
constexpr char ValueName[] = "LogPixels";

win::unique_hkey OpenDesktopKey() {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, DesktopKeyPath, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                    nullptr);
    return win::unique_hkey(key);
}

LSTATUS WriteDpi(HKEY key, DWORD dpi) {
    return RegSetValueExA(key, ValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
}

}  // namespace

SystemDpi::SystemDpi(DWORD dpi) {
    const win::unique_hkey key = OpenDesktopKey();
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(key.get(), ValueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
        before_ = value;
    if (WriteDpi(key.get(), dpi) != ERROR_SUCCESS) throw std::runtime_error("cannot set LogPixels");
}

SystemDpi::~SystemDpi() {
    const win::unique_hkey key = OpenDesktopKey();
    // An empty before_ means no number was recorded, so the value is deleted rather than written.
    if (before_) {
        WriteDpi(key.get(), *before_);
    } else {
        RegDeleteValueA(key.get(), ValueName);
    }
}

}  // namespace grabnook::e2e
