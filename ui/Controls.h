#pragma once
// The controls of our thin layer over Win32, in place of the component libraries.
// Each is created at once in its parent; positions are 96-DPI pixels. One .cpp per control.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Container.h"
#include "Handle.h"

namespace ui {

class ImageList;
class Picture;

// A top-level window of ours holding controls.
class Form : public Container {
public:
    // Client area and screen position in 96-DPI pixels; style decides border and boxes.
    void CreateForm(const std::wstring& caption, int clientW, int clientH, int left, int top, DWORD style,
                    DWORD exStyle, HMENU menu);

protected:
    // Enter presses the focused or else the default push button (DM_SETDEFID names it);
    // activation gives the focus back to a control.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HWND lastFocus_ = nullptr;
    int defaultId_ = 0;
};

// Owner-drawn button in one colour with an engraved caption.
class TextButton : public Window {
public:
    TextButton(Container& parent, const Bounds& b, int id, const std::wstring& caption, COLORREF color);
    void SetHandPointer(bool hand) { hand_ = hand; }
    std::function<void()> onClick;
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    COLORREF color_;
    bool hand_ = false;
};

// Owner-drawn button without caption showing one picture of an image list.
// Answers ids::GetImageIndex-style queries through the message given at creation.
class ImageButton : public Window {
public:
    ImageButton(Container& parent, const Bounds& b, int id, const ImageList& images, int index, COLORREF color,
                UINT indexQueryMessage);
    void SetImageIndex(int index);
    int ImageIndex() const noexcept { return index_; }
    std::function<void()> onClick;
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    const ImageList& images_;
    int index_;
    COLORREF color_;
    UINT query_;
};

// A standard push button (the authorization window's "Продолжить").
class PushButton : public Window {
public:
    PushButton(Container& parent, const Bounds& b, int id, const std::wstring& caption, bool isDefault);
    std::function<void()> onClick;
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;
};

// One-line edit.
class Edit : public Window {
public:
    struct Options {
        bool readOnly = false;
        wchar_t passwordChar = 0;
        COLORREF color = RGB(255, 255, 255);
    };
    Edit(Container& parent, const Bounds& b, int id, const Options& options);
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    UniqueBrush brush_;
    COLORREF color_;
};

// Read-only multi-line memo: vertical scroll bar, wrapped lines, no length limit; a sky-blue
// frame that turns into a raised yellow one while the mouse is over it or it has the focus.
class Memo : public Window {
public:
    Memo(Container& parent, const Bounds& b, int id, COLORREF color);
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

    UniqueBrush brush_;
    COLORREF color_;
    bool hot_ = false;
    int lines_ = 0;
    int batches_ = 0;
    std::wstring pending_;
};

// Drop-down combo box with an editable text field.
class ComboBox : public Window {
public:
    ComboBox(Container& parent, const Bounds& b, int id, const std::vector<std::wstring>& items, int selected,
             COLORREF color);
    int ItemIndex() const;
    // Fires on every change the user makes: choosing an entry or typing.
    std::function<void()> onChange;
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    UniqueBrush brush_;
    COLORREF color_;
};

// Static text sized to its text, on a solid background.
class Label : public Window {
public:
    Label(Container& parent, int x, int y, int id, const std::wstring& caption, COLORREF background);
    // Sets the caption and resizes the label to it.
    void SetCaption(const std::wstring& caption);
    std::optional<LRESULT> Reflect(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    UniqueBrush brush_;
    COLORREF background_;
};

// Group box: a container with a frame and a centred caption.
class GroupBox : public Container {
public:
    GroupBox(Container& parent, const Bounds& b, int id, const std::wstring& caption, COLORREF color);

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
    // rowColor: the tab row beside the tab, which the control would fill with the system face.
    PageControl(Container& parent, const Bounds& b, int id, const std::wstring& tabCaption, int tabHeight,
                int sheetId, COLORREF sheetColor, COLORREF rowColor);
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
    GradientBackground(Container& parent, const Bounds& b, COLORREF from, COLORREF to, bool vertical);
    void Paint(HDC dc, const RECT& area) override;

private:
    COLORREF from_, to_;
    bool vertical_;
};

class PictureBackground : public GraphicControl {
public:
    // Shows the picture centred over a background colour.
    PictureBackground(Container& parent, const Bounds& b, const Picture& picture, COLORREF color);
    void Paint(HDC dc, const RECT& area) override;

private:
    const Picture& picture_;
    COLORREF color_;
};

class Separator : public GraphicControl {
public:
    Separator(Container& parent, const Bounds& b, COLORREF color, bool vertical);
    void Paint(HDC dc, const RECT& area) override;

private:
    COLORREF color_;
    bool vertical_;
};

// Grid of text cells over a report-mode list view; row 0 is the fixed header row.
// Every cell keeps its text until written again, also while its row is hidden by the row count.
class StringGrid : public Window {
public:
    StringGrid(Container& parent, const Bounds& b, int id, int cols, int rows, int colWidth, int rowHeight,
               COLORREF cellColor, COLORREF fixedColor);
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
