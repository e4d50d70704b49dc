#include "Desktop.h"

#include <d3d9.h>

#include <cstring>
#include <stdexcept>

#include "win/Handles.h"

namespace grabnook::e2e {

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

BITMAPINFO TopDown32BitInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

Image GrabScreenArea(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const BITMAPINFO info = TopDown32BitInfo(width, height);

    const win::WindowDc screen = win::WindowDc::Client(nullptr);
    void* bits = nullptr;
    const win::unique_hbitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const win::unique_mem_dc memory(CreateCompatibleDC(screen.get()));
    if (!bitmap || !memory) throw std::runtime_error("no bitmap for the reference grab");
    {
        const win::SelectGuard select(memory.get(), bitmap.get());
        if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY))
            throw std::runtime_error("BitBlt of the screen failed");
    }
    GdiFlush();
    Image image{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    std::memcpy(image.pixels.data(), bits, image.pixels.size() * sizeof(std::uint32_t));
    for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFF;
    return image;
}

Image GrabScreen() {
    return GrabScreenArea({0, 0, ScreenWidth(), ScreenHeight()});
}

Image ReadFrontBuffer() {
    win::ComPtr<IDirect3D9> direct3d;
    direct3d.Attach(Direct3DCreate9(D3D_SDK_VERSION));
    if (!direct3d) throw std::runtime_error("Direct3DCreate9 gave nothing");
    D3DDISPLAYMODE mode{};
    direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferFormat = mode.Format;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    win::ComPtr<IDirect3DDevice9> device;
    if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, GetDesktopWindow(),
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, device.Put())))
        throw std::runtime_error("no Direct3D 9 device");
    const int width = ScreenWidth(), height = ScreenHeight();
    win::ComPtr<IDirect3DSurface9> surface;
    if (FAILED(device->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                                   D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, surface.Put(), nullptr)) ||
        FAILED(device->GetFrontBufferData(0, surface.Get())))
        throw std::runtime_error("the front buffer cannot be read");
    D3DLOCKED_RECT locked{};
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        throw std::runtime_error("the front buffer copy cannot be locked");
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(locked.pBits) +
                                                                 static_cast<std::ptrdiff_t>(y) * locked.Pitch);
        for (int x = 0; x < width; ++x) image.pixels.push_back(row[x] & 0xFFFFFF);
    }
    surface->UnlockRect();
    return image;
}

}  // namespace grabnook::e2e
