// The grabber finds Direct3DCreate9 by name, so no table entry can stand in
// for it: the function's own first instructions are replaced for a while.
#include "MissingDirect3D.h"

#include <cstring>
#include <stdexcept>

namespace grabnook::test {
namespace {

#if defined(__x86_64__)
constexpr std::uint8_t kReturnNull[] = {0x31, 0xC0, 0xC3};  // xor eax, eax; ret
#else
constexpr std::uint8_t kReturnNull[] = {0x31, 0xC0, 0xC2, 0x04, 0x00};  // xor eax, eax; ret 4 (stdcall)
#endif

bool Write(std::uint8_t* code, const std::uint8_t* bytes, std::size_t size) {
    DWORD old = 0;
    if (!VirtualProtect(code, size, PAGE_EXECUTE_READWRITE, &old)) return false;
    std::memcpy(code, bytes, size);
    VirtualProtect(code, size, old, &old);
    return FlushInstructionCache(GetCurrentProcess(), code, size) != FALSE;
}

}  // namespace

MissingDirect3D::MissingDirect3D() : d3d9_(LoadLibraryA("d3d9.dll")) {
    entry_ = reinterpret_cast<std::uint8_t*>(GetProcAddress(d3d9_.get(), "Direct3DCreate9"));
    if (!entry_) throw std::runtime_error("no Direct3DCreate9 to take away");
    static_assert(sizeof kReturnNull <= sizeof saved_);
    std::memcpy(saved_.data(), entry_, sizeof kReturnNull);
    if (!Write(entry_, kReturnNull, sizeof kReturnNull)) throw std::runtime_error("cannot rewrite Direct3DCreate9");
}

MissingDirect3D::~MissingDirect3D() { Write(entry_, saved_.data(), sizeof kReturnNull); }

}  // namespace grabnook::test
