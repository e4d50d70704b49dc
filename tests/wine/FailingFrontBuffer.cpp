// The devices of one runtime share one table of methods, so replacing its
// GetFrontBufferData entry reaches the devices the code under test makes
// itself. The C view of the interfaces names the entry instead of counting.
#define CINTERFACE
#include "FailingFrontBuffer.h"

#include <d3d9.h>

#include <stdexcept>

namespace grabnook::test {
namespace {

HRESULT WINAPI ReadNothing(IDirect3DDevice9*, IDirect3DSurface9*) { return D3DERR_INVALIDCALL; }

// Writes one pointer into the table, which the runtime keeps read-only.
bool Patch(void** slot, void* value) {
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) return false;
    *slot = value;
    VirtualProtect(slot, sizeof *slot, old, &old);
    return true;
}

}  // namespace

FailingFrontBuffer::FailingFrontBuffer() {
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) throw std::runtime_error("no Direct3D 9 here");
    D3DPRESENT_PARAMETERS params{};
    params.Windowed = TRUE;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    IDirect3DDevice9* device = nullptr;
    const HRESULT made = IDirect3D9_CreateDevice(d3d, 0, D3DDEVTYPE_HAL, GetDesktopWindow(),
                                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                                 &params, &device);
    IDirect3D9_Release(d3d);
    if (FAILED(made)) throw std::runtime_error("no Direct3D 9 device here");
    auto* table = const_cast<IDirect3DDevice9Vtbl*>(device->lpVtbl);
    slot_ = reinterpret_cast<void**>(&table->GetFrontBufferData);
    original_ = *slot_;
    IDirect3DDevice9_Release(device);
    if (!Patch(slot_, reinterpret_cast<void*>(&ReadNothing)))
        throw std::runtime_error("cannot make the device's method table writable");
}

FailingFrontBuffer::~FailingFrontBuffer() { Patch(slot_, original_); }

}  // namespace grabnook::test
