#include "shell/logic/DirectoryLabel.h"

namespace grabnook {

std::string DirectoryLabelText(const std::string& directory) {
    constexpr std::size_t Shown = 25;
    if (directory.size() <= Shown) return directory;
    return directory.substr(0, Shown) + "...";
}

}  // namespace grabnook
