#include "shell/logic/SystemName.h"

namespace grabnook {

namespace {

constexpr std::uint32_t PlatformNt = 2;
constexpr std::uint8_t Workstation = 1;

}  // namespace

std::string SystemNameLabel(const OsVersion& version) {
    if (version.platformId != PlatformNt) return "";
    const bool workstation = version.productType == Workstation;
    // The 6.x names were appended to the empty label, hence their leading blank.
    switch (version.major * 100 + version.minor) {
    case 500: return "Windows 2000";
    case 501: return "Windows XP";
    case 502: return "Windows 2003";
    case 600: return workstation ? " Windows Vista" : " Windows Server 2008";
    case 601: return workstation ? " Windows 7" : " Windows Server 2008 R2";
    case 602: return workstation ? " Windows 8" : " Windows Server 8";
    default: return "";
    }
}

bool IsSupportedSystem(const OsVersion& version) {
    return version.platformId == PlatformNt && version.major >= 5;
}

}  // namespace grabnook
