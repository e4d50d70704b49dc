// While one lives, Direct3DCreate9 in this process returns NULL, as it does
// where no Direct3D 9 object can be had.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "win/Handles.h"

namespace grabnook::test {

class MissingDirect3D {
public:
    MissingDirect3D();
    ~MissingDirect3D();
    MissingDirect3D(const MissingDirect3D&) = delete;
    MissingDirect3D& operator=(const MissingDirect3D&) = delete;

private:
    win::unique_hmodule d3d9_;
    std::uint8_t* entry_ = nullptr;
    std::array<std::uint8_t, 5> saved_{};
};

}  // namespace grabnook::test
