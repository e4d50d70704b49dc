#include "shell/ErrorBox.h"

#include "output/Error.h"
#include "shell/AppTitle.h"

namespace grabnook {

void ShowErrorBox(HWND owner, const std::string& message) {
    MessageBoxA(owner, ErrorBoxText(message).c_str(), AppTitle, MB_ICONERROR | MB_OK);
}

}  // namespace grabnook
