// While one lives, every Direct3D 9 device of this process fails to read the
// front buffer, as a device does whose screen it cannot read.
#pragma once

#include <windows.h>

namespace grabnook::test {

class FailingFrontBuffer {
public:
    FailingFrontBuffer();
    ~FailingFrontBuffer();
    FailingFrontBuffer(const FailingFrontBuffer&) = delete;
    FailingFrontBuffer& operator=(const FailingFrontBuffer&) = delete;

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

}  // namespace grabnook::test
