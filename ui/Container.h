#pragma once
// A window of ours that holds controls: paints its background and its windowless controls,
// and passes the notifications of its children back to them.
#include <vector>

#include "Window.h"

namespace ui {

class Container;

// A control without a window of its own, painted by its container (labels, backgrounds).
class GraphicControl {
public:
    GraphicControl(const GraphicControl&) = delete;
    GraphicControl& operator=(const GraphicControl&) = delete;
    virtual ~GraphicControl();

    // The area in the container's device pixels.
    RECT DeviceRect() const;
    virtual void Paint(HDC dc, const RECT& area) = 0;

protected:
    GraphicControl(Container& parent, const Bounds& b);

private:
    Container& parent_;
    Bounds bounds_;
};

class Container : public Window {
public:
    void SetColor(COLORREF color);
    COLORREF Color() const noexcept { return color_; }

protected:
    Container() = default;
    // A child container at 96-DPI bounds.
    void CreateChild(HWND parent, const Bounds& b, int id, DWORD extraStyle = 0);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    // Background first, then the windowless controls in creation order.
    virtual void PaintBackground(HDC dc, const RECT& client);

private:
    friend class GraphicControl;
    void Add(GraphicControl* g) { graphics_.push_back(g); }
    void Remove(GraphicControl* g);
    void Paint(HDC dc, const RECT& area);

    std::vector<GraphicControl*> graphics_;
    COLORREF color_ = RGB(255, 255, 255);
    UniqueBrush brush_{::CreateSolidBrush(RGB(255, 255, 255))};
};

} // namespace ui
