#include "shell/PopupMenu.h"

#include <string>

#include "ResourceIds.h"
#include "shell/ControlIds.h"
#include "shell/ShellImages.h"

namespace grabnook {

namespace {

constexpr int ImageSize = 16;
constexpr int ImageCount = 15;
// Images of the entries whose picture never changes.
constexpr int RestoreImage = 0, MinimizeImage = 1, ExitImage = 2;
// Room around the image and the text.
constexpr int Gap = 4;

struct Entry {
    int command;  // 0 for a separator
    const char* caption;
};

constexpr Entry Entries[] = {
    {ids::FullscreenPM, "Full screen"}, {ids::RectanglePM, "Rectangle"}, {ids::WindowPM, "Window"},
    {0, nullptr},
    {ids::ToClipboardPM, "To Clipboard"}, {ids::ToFilePM, "To File"},
    {0, nullptr},
    {ids::OnTimerPM, "On Timer"},
    {0, nullptr},
    {ids::RestorePM, "Restore"}, {ids::MinimizePM, "Minimize"}, {ids::ExitPM, "Exit"},
};

const char* CaptionOf(UINT command) {
    for (const Entry& entry : Entries) {
        if (entry.command == static_cast<int>(command)) return entry.caption;
    }
    return "";
}

HFONT CreateMenuFont() {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectA(&metrics.lfMenuFont);
}

HIMAGELIST LoadMenuImages() {
    const HIMAGELIST list = ImageList_Create(ImageSize, ImageSize, ILC_COLOR32, ImageCount, 0);
    const win::unique_hbitmap strip(LoadBitmapResource(IDB_MENU_IMAGES));
    ImageList_Add(list, strip.get(), nullptr);
    return list;
}

}  // namespace

PopupMenu::PopupMenu()
    : menu_(CreatePopupMenu()), images_(LoadMenuImages()), font_(CreateMenuFont()) {
    for (const Entry& entry : Entries) {
        if (entry.command == 0) {
            AppendMenuA(menu_.get(), MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(menu_.get(), MF_OWNERDRAW, static_cast<UINT_PTR>(entry.command), nullptr);
        }
    }
    for (const MenuImage& image : InitialMenuImages()) SetImage(image.entry, image.image);
}

void PopupMenu::SetImage(MenuEntry entry, int image) {
    choiceImages_[static_cast<std::size_t>(entry)] = image;
}

int PopupMenu::Image(MenuEntry entry) const {
    return choiceImages_[static_cast<std::size_t>(entry)];
}

int PopupMenu::ImageOfCommand(UINT command) const {
    switch (command) {
    case ids::RestorePM: return RestoreImage;
    case ids::MinimizePM: return MinimizeImage;
    case ids::ExitPM: return ExitImage;
    default: return choiceImages_[command - ids::FullscreenPM];
    }
}

void PopupMenu::Track(HWND owner, POINT at) const {
    TrackPopupMenu(menu_.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
}

bool PopupMenu::Measure(MEASUREITEMSTRUCT& item) const {
    if (item.CtlType != ODT_MENU) return false;
    const std::string caption = CaptionOf(item.itemID);
    const win::WindowDc screen = win::WindowDc::Client(nullptr);
    const win::SelectGuard font(screen.get(), font_.get());
    SIZE extent{};
    GetTextExtentPoint32A(screen.get(), caption.c_str(), static_cast<int>(caption.size()), &extent);
    item.itemWidth = static_cast<UINT>(Gap + ImageSize + 2 * Gap + extent.cx + 2 * Gap);
    const LONG height = extent.cy + Gap > ImageSize + Gap ? extent.cy + Gap : ImageSize + Gap;
    item.itemHeight = static_cast<UINT>(height);
    return true;
}

bool PopupMenu::Draw(const DRAWITEMSTRUCT& item) const {
    if (item.CtlType != ODT_MENU) return false;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    const int imageTop = area.top + (area.bottom - area.top - ImageSize) / 2;
    ImageList_Draw(images_.get(), ImageOfCommand(item.itemID), dc, area.left + Gap, imageTop, ILD_TRANSPARENT);

    const win::SelectGuard font(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    area.left += Gap + ImageSize + 2 * Gap;
    DrawTextA(dc, CaptionOf(item.itemID), -1, &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    return true;
}

}  // namespace grabnook
