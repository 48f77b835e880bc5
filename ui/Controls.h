#pragma once
// The controls of our thin layer over Win32, in place of the component libraries.
// Each is created at once in its parent from an Options struct of named fields (C++20
// designated initialisers); positions are 96-DPI pixels. One .cpp per control.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Container.h"
#include "Handle.h"
#include "SolidBackground.h"

namespace ui {

class ImageList;
class Picture;

// A top-level window of ours holding controls.
class Form : public Container {
public:
    struct Options {
        std::wstring caption;
        int clientWidth = 0, clientHeight = 0; // 96-DPI pixels
        int left = 0, top = 0;                 // screen position, 96-DPI pixels
        DWORD style = 0, exStyle = 0;          // border and boxes
        HMENU menu = nullptr;
    };
    // The window is moved into the work area of its monitor when the scaled place leaves it.
    void CreateForm(const Options& options);

protected:
    // Enter presses the focused or else the default push button (DM_SETDEFID names it);
    // activation gives the focus back to a control.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HWND lastFocus_ = nullptr;
    int defaultId_ = 0;
};

// A button that reports its clicks to onClick; the owner-drawn kinds draw themselves in Draw.
class ClickButton : public Window {
public:
    std::function<void()> onClick;
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    virtual void Draw(const DRAWITEMSTRUCT&) {}
    // A quick second click on an owner-drawn button is a click, not BN_DOUBLECLICKED.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

// Owner-drawn button in one colour with an engraved caption.
class TextButton : public ClickButton {
public:
    struct Options {
        Bounds bounds;
        int id = 0;
        std::wstring caption;
        COLORREF color = 0;
        COLORREF textColor = 0; // the dark part of the engraved caption
        bool handPointer = false;
    };
    TextButton(Container& parent, const Options& options);

protected:
    void Draw(const DRAWITEMSTRUCT& di) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    COLORREF color_, textColor_;
    bool hand_;
};

// Owner-drawn button without caption showing one picture of an image list; it answers
// indexQuery (lParam unused) with the index of its picture.
class ImageButton : public ClickButton {
public:
    struct Options {
        Bounds bounds;
        int id = 0;
        const ImageList& images;
        int index = 0;
        COLORREF color = 0;
        UINT indexQuery = 0;
    };
    ImageButton(Container& parent, const Options& options);
    void SetImageIndex(int index);
    int ImageIndex() const noexcept { return index_; }

protected:
    void Draw(const DRAWITEMSTRUCT& di) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    const ImageList& images_;
    int index_;
    COLORREF color_;
    UINT query_;
};

// A standard push button (the authorization window's "Продолжить").
class PushButton : public ClickButton {
public:
    struct Options {
        Bounds bounds;
        int id = 0;
        std::wstring caption;
        bool isDefault = false; // the form's fixed default button, pressed by Enter
    };
    PushButton(Container& parent, const Options& options);
};

// One-line edit.
class Edit : public Window {
public:
    struct Options {
        Bounds bounds;
        int id = 0;
        bool readOnly = false;
        wchar_t passwordChar = 0;
        COLORREF color = RGB(255, 255, 255);
    };
    Edit(Container& parent, const Options& options);
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    SolidBackground background_;
};

// Read-only multi-line memo: vertical scroll bar, wrapped lines, no length limit; a frame of one
// colour that turns into a raised one of two pairs while the mouse is over it or it has the focus.
class Memo : public Window {
public:
    struct Options {
        Bounds bounds;
        int id = 0;
        COLORREF color = 0;
        COLORREF frame = 0;
        COLORREF hotLight = 0, hotShadow = 0;           // the raised frame's outer line
        COLORREF hotInnerLight = 0, hotInnerShadow = 0; // and its inner one
    };
    Memo(Container& parent, const Options& options);
    // Appends one line at the end in constant time and scrolls it into view.
    void AppendLine(const std::wstring& line);
    // Lines appended so far (not the wrapped rows on screen).
    int LineCount() const noexcept { return lines_; }
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

    // While one lives, appended lines are gathered and go into the memo in one piece when the
    // last one ends. Each change of a shown edit control redraws its scroll bar at once (under
    // Wine 7-10 ms a line), and a handler that appends many lines shows none of them before it
    // ends anyway.
    class Batch {
    public:
        explicit Batch(Memo& memo);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

    private:
        Memo& memo_;
    };

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Insert(const std::wstring& piece);
    void DrawFrame();
    void SetHot(bool hot);

    SolidBackground background_;
    Options look_;
    bool hot_ = false;
    int lines_ = 0;
    int batches_ = 0;
    std::wstring pending_;
};

// Drop-down combo box with an editable text field.
class ComboBox : public Window {
public:
    struct Options {
        Bounds bounds; // the field; the dropped-down list comes below it
        int id = 0;
        std::vector<std::wstring> items;
        int selected = 0;
        COLORREF color = RGB(255, 255, 255);
    };
    ComboBox(Container& parent, const Options& options);
    int ItemIndex() const;
    // Fires on every change the user makes: choosing an entry or typing.
    std::function<void()> onChange;
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    SolidBackground background_;
};

// Static text sized to its text, on a solid background.
class Label : public Window {
public:
    struct Options {
        POINT at{};
        int id = 0;
        std::wstring caption;
        COLORREF background = 0;
    };
    Label(Container& parent, const Options& options);
    // Sets the caption and resizes the label to it.
    void SetCaption(const std::wstring& caption);
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void FitTo(const std::wstring& caption);

    SolidBackground background_;
};

// Group box: a container with a frame and a centred caption.
class GroupBox : public Container {
public:
    struct Options {
        Bounds bounds;
        int id = 0;
        std::wstring caption;
        COLORREF color = 0;
    };
    GroupBox(Container& parent, const Options& options);

protected:
    void PaintBackground(HDC dc, const RECT& client) override;

private:
    std::wstring caption_;
};

class TabSheet : public Container {
public:
    TabSheet(HWND parent, const Bounds& b, int id, COLORREF color);
};

// Page control with one tab page; the tab's caption is bold.
class PageControl : public Window {
public:
    struct Options {
        Bounds bounds;
        int id = 0;
        std::wstring tabCaption;
        int tabHeight = 0;
        int sheetId = 0;
        COLORREF sheetColor = 0;
        COLORREF rowColor = 0; // the tab row beside the tab, which the control would fill with the system face
    };
    PageControl(Container& parent, const Options& options);
    TabSheet& Sheet() noexcept { return *sheet_; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    std::unique_ptr<TabSheet> sheet_;
    COLORREF rowColor_;
};

// Windowless decorations painted by their container.
class GradientBackground : public GraphicControl {
public:
    struct Options {
        Bounds bounds;
        COLORREF from = 0, to = 0;
        bool vertical = false; // from the top to the bottom; otherwise from the left to the right
    };
    GradientBackground(Container& parent, const Options& options);
    void Paint(HDC dc, const RECT& area) override;

private:
    COLORREF from_, to_;
    bool vertical_;
};

// Shows the picture centred over a background colour.
class PictureBackground : public GraphicControl {
public:
    struct Options {
        Bounds bounds;
        const Picture& picture;
        COLORREF color = 0;
    };
    PictureBackground(Container& parent, const Options& options);
    void Paint(HDC dc, const RECT& area) override;

private:
    const Picture& picture_;
    COLORREF color_;
};

class Separator : public GraphicControl {
public:
    struct Options {
        Bounds bounds;
        COLORREF color = 0;
        bool vertical = false;
    };
    Separator(Container& parent, const Options& options);
    void Paint(HDC dc, const RECT& area) override;

private:
    COLORREF color_;
    bool vertical_;
};

// Grid of text cells over a report-mode list view; row 0 is the fixed header row.
// Every cell keeps its text until written again, also while its row is hidden by the row count.
class StringGrid : public Window {
public:
    struct Options {
        Bounds bounds;
        int id = 0;
        int cols = 1, rows = 1;
        int colWidth = 64, rowHeight = 20;
        COLORREF cellColor = 0, fixedColor = 0;
    };
    StringGrid(Container& parent, const Options& options);
    void SetCell(int col, int row, const std::wstring& text);
    std::wstring Cell(int col, int row) const;
    void SetRowCount(int rows);
    int RowCount() const noexcept { return rows_; }
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    LRESULT PaintHeader(NMCUSTOMDRAW& cd);
    LRESULT PaintRow(NMLVCUSTOMDRAW& cd);
    void ApplyRowCount();
    int cols_;
    int rows_;
    bool countPending_ = false; // rows_ not yet given to the list view
    std::vector<std::vector<std::wstring>> cells_; // [row][col], never shrinks
    COLORREF cellColor_, fixedColor_;
    UniqueImageList rowHeight_;
};

} // namespace ui
