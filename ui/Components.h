#pragma once
// Non-visual components: pictures, image list, menus, tray icon, alert popup, folder dialog,
// plain message box.
#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>
#include <functional>
#include <string>
#include <vector>

#include "Container.h"
#include "Handle.h"

namespace ui {

// A decoded picture as a 32-bit top-down DIB section.
class Picture {
public:
    // Throws base::Exception for data that is not a valid JPEG (libjpeg's fatal errors are trapped).
    static Picture FromJpeg(const void* data, size_t size);
    static Picture FromJpegResource(int resourceId);
    HBITMAP Bitmap() const noexcept { return bitmap_.get(); }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

private:
    UniqueBitmap bitmap_;
    int width_ = 0, height_ = 0;
};

class ImageList {
public:
    ImageList(int width, int height);
    // Adds a 32-bit picture with straight (not premultiplied) alpha; returns its index.
    int Add(HBITMAP bitmap);
    HIMAGELIST Handle() const noexcept { return list_.get(); }
    void Draw(HDC dc, int index, int x, int y) const;
    // The picture in grey, for a disabled control.
    void DrawGreyed(HDC dc, int index, int x, int y) const;
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

private:
    UniqueImageList list_;
    UniqueImageList grey_;  // the same pictures in grey, made as they are added
    int width_, height_;
};

struct MenuItem {
    int id = 0;
    std::wstring caption;
    bool enabled = true;
    std::function<void()> onClick;
    std::vector<MenuItem> children;
};

// Menu bar of a form, or a popup menu; a command id runs its item's onClick.
class Menu {
public:
    static Menu Bar(std::vector<MenuItem> items);
    static Menu Popup(std::vector<MenuItem> items);
    HMENU Handle() const noexcept { return menu_.get(); }
    // Runs the item's handler; false when the id is not in this menu or the item is disabled.
    bool Dispatch(int id) const;
    // Opens a popup menu at a screen point and runs the chosen item's handler.
    void Track(HWND owner, POINT at) const;
    // A menu bar handed to a window belongs to it; call once the window owns the menu.
    void ReleaseToWindow() noexcept { menu_.release(); }

private:
    static Menu Build(HMENU handle, std::vector<MenuItem> items);
    UniqueMenu menu_;
    std::vector<MenuItem> items_;
};

// Notification-area icon; its mouse messages come to the owner as callbackMessage.
class TrayIcon {
public:
    struct Options {
        HWND owner = nullptr;
        UINT callbackMessage = 0; // lParam carries the mouse message
        UINT id = 0;
        HICON icon = nullptr;
        std::wstring tip;
    };
    explicit TrayIcon(const Options& options);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon();
    // Adds the icon; false when the system refuses it.
    bool Add();
    // Adds it again when it is missing (after the taskbar was re-created, for instance).
    bool AddIfMissing();
    // Routes a callback message (lParam: the mouse message).
    void HandleCallback(WPARAM wp, LPARAM lp);
    // The message Explorer broadcasts when the taskbar is re-created.
    static UINT TaskbarCreatedMessage();
    std::function<void()> onDoubleClick;  // any button
    std::function<void()> onRightButton;  // press of the right button

private:
    NOTIFYICONDATAW Data() const;
    HWND owner_;
    UINT message_, id_;
    HICON icon_;
    std::wstring tip_;
    bool added_ = false;
};

// The alert popup: 300×50 at the bottom-right of the work area, topmost, never activated,
// translucent (opaque under the mouse), draggable by its top strip, closed only by the user.
class AlertWindow : public Window {
public:
    struct Options {
        COLORREF bodyTop = 0, bodyBottom = 0;   // the body's vertical gradient
        COLORREF frame = 0;                     // frame line, grip dots' shadow, the close cross
        COLORREF stripTop = 0, stripBottom = 0; // the drag strip's gradient
    };
    explicit AlertWindow(const Options& options);
    // Replaces the message; shows the popup if hidden, keeps its place if shown.
    void ShowText(const std::wstring& text);
    const std::wstring& Message() const noexcept { return text_; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint(HDC dc, const RECT& client) const;
    RECT CloseBox() const;
    void SetAlpha(BYTE alpha);
    void TrackHover(bool nonClient);
    void EndHoverIfLeft();
    void RememberPlace();

    Options look_;
    std::wstring text_;
    bool moved_ = false;
    POINT place_{};
    bool hover_ = false;
    bool closePressed_ = false;
};

// The folder dialog of the main window: remembers the last confirmed folder for the run.
class FolderDialog {
public:
    // Shows the dialog modally on the remembered folder; returns whether the user confirmed.
    bool Execute(HWND owner);
    // The remembered folder; the desktop before any confirmation; empty for a place
    // without a file-system path. No trailing separator except for a drive root.
    std::wstring Path() const;
    // A path as the dialog reports it: no trailing separator except for a drive root ("C:\").
    static std::wstring NormalizePath(std::wstring path);

private:
    bool confirmed_ = false;
    std::wstring folder_;
    UniqueIdList folderId_; // the remembered folder, also when it has no file-system path
};

// The platform's plain message box: application title, no icon, OK.
void ShowPlainMessage(HWND owner, const std::wstring& text);

} // namespace ui
