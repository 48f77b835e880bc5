#include "Components.h"
#include "base/Error.h"

namespace ui {
namespace {

void AppendItems(HMENU menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        UINT flags = item.enabled ? MF_ENABLED : MF_GRAYED;
        if (item.children.empty()) {
            if (!::AppendMenuW(menu, MF_STRING | flags, static_cast<UINT_PTR>(item.id), item.caption.c_str()))
                base::ThrowLastError(L"Не удалось создать меню");
            continue;
        }
        UniqueMenu sub(::CreatePopupMenu());
        if (!sub) base::ThrowLastError(L"Не удалось создать меню");
        AppendItems(sub.get(), item.children);
        // From here the parent menu owns the submenu and destroys it with itself.
        if (!::AppendMenuW(menu, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(sub.get()), item.caption.c_str()))
            base::ThrowLastError(L"Не удалось создать меню");
        sub.release();
    }
}

const MenuItem* Find(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (item.children.empty()) {
            if (item.id == id) return &item;
        } else if (!item.enabled) {
            continue; // a greyed submenu cannot be opened, so nothing in it can be chosen
        } else if (const MenuItem* found = Find(item.children, id)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Menu Menu::Build(HMENU handle, std::vector<MenuItem> items) {
    Menu m;
    m.menu_.reset(handle);
    if (!m.menu_) base::ThrowLastError(L"Не удалось создать меню");
    AppendItems(handle, items);
    m.items_ = std::move(items);
    return m;
}

Menu Menu::Bar(std::vector<MenuItem> items) { return Build(::CreateMenu(), std::move(items)); }

Menu Menu::Popup(std::vector<MenuItem> items) { return Build(::CreatePopupMenu(), std::move(items)); }

bool Menu::Dispatch(int id) const {
    const MenuItem* item = Find(items_, id);
    if (!item || !item->enabled || !item->onClick) return false;
    item->onClick();
    return true;
}

void Menu::Track(HWND owner, POINT at) const {
    int id = static_cast<int>(
        ::TrackPopupMenu(menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
    // Without a message after the menu, a second click on the tray icon opens it only half-way
    // (the documented TrackPopupMenu trap); posted before the handler, which may take long.
    ::PostMessageW(owner, WM_NULL, 0, 0);
    if (id != 0) Dispatch(id);
}

} // namespace ui
