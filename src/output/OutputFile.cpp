#include "output/OutputFile.h"

namespace grabnook {

Error OutputFile::CannotCreate(const std::string& absolutePath, const std::string& reason) {
    return Error("Cannot create file \"" + absolutePath + "\". " + reason);
}

}  // namespace grabnook
