/*
 * Draws the button pictures with GDI at run time. For each picture AddPicture makes a Canvas, lets
 * a drawing function paint on its DC and passes the finished bitmap to the image list. Pixels left
 * in kKey become transparent in Canvas::Finish, which makes the others opaque. The drawing
 * functions take a grey flag and pass their colours through Tone, so a picture and its grey twin
 * share one shape.
 */
#include "Pictures.h"

#include <cstdint>

#include "base/Handle.h"

namespace {

constexpr int kSize = 16;
// Painted where the picture stays transparent; GDI draws no alpha of its own.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A 16×16 32-bit DIB to draw on with GDI; the key colour becomes transparent at the end.
class Canvas {
public:
    Canvas() : dc_(::CreateCompatibleDC(nullptr)) {
        BITMAPINFO bi{};
        // The negative height makes the DIB top-down, so bits_[0] is the top left pixel.
        bi.bmiHeader = {sizeof(bi.bmiHeader), kSize, -kSize, 1, 32, BI_RGB};
        void* bits = nullptr;
        bitmap_.reset(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<std::uint32_t*>(bits);
        old_ = ::SelectObject(dc_.get(), bitmap_.get());
        ui::UniqueBrush key(::CreateSolidBrush(kKey));
        RECT all{0, 0, kSize, kSize};
        ::FillRect(dc_.get(), &all, key.get());
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first. The
    // members are destroyed after this body, bitmap_ before dc_.
    ~Canvas() { ::SelectObject(dc_.get(), old_); }

    HDC dc() const noexcept { return dc_.get(); }

    // Straight alpha, only fully opaque or fully clear: the image list needs nothing else.
    HBITMAP Finish() {
        ::GdiFlush();
        // A DIB pixel is 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so the key is put together
        // again in pixel order before the comparison.
        const std::uint32_t key = (GetRValue(kKey) << 16) | (GetGValue(kKey) << 8) | GetBValue(kKey);
        for (int i = 0; i < kSize * kSize; ++i) {
            std::uint32_t rgb = bits_[i] & 0xFFFFFF;
            bits_[i] = rgb == key ? 0 : (0xFF000000u | rgb);
        }
        // The canvas still owns the bitmap, so the handle must be used before the Canvas goes out
        // of scope, as AddPicture does.
        return bitmap_.get();
    }

private:
    ui::UniqueDC dc_;
    ui::UniqueBitmap bitmap_;
    std::uint32_t* bits_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

COLORREF Grey(COLORREF c) {
    int y = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
    // Brightness 0 to 255 becomes 96 to 255. The red RGB(0xE0, 0x1C, 0x1C) has y = 86 and gives 96
    // + 53 = 149; white stays 255.
    y = 96 + y * 5 / 8;  // lighter and flatter, as a disabled picture looks
    return RGB(y, y, y);
}

COLORREF Tone(COLORREF c, bool grey) { return grey ? Grey(c) : c; }

void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
    ui::UniqueBrush brush(::CreateSolidBrush(c));
    RECT rc{l, t, r, b};
    ::FillRect(dc, &rc, brush.get());
}

// Pen and brush for one shape.
class Paint {
public:
    // kKey as the fill means an outline alone: brush_ stays empty and the stock NULL_BRUSH is
    // selected, so the inside is left as it was.
    Paint(HDC dc, COLORREF line, int width, COLORREF fill)
        : pen_(::CreatePen(PS_SOLID, width, line)), brush_(fill == kKey ? nullptr : ::CreateSolidBrush(fill)),
          keepPen_(dc, pen_.get()),
          keepBrush_(dc, brush_ ? static_cast<HGDIOBJ>(brush_.get()) : ::GetStockObject(NULL_BRUSH)) {}

private:
    ui::UniquePen pen_;
    ui::UniqueBrush brush_;
    // Declared after the pen and brush they are built from; this also ends them first, before
    // those objects are deleted.
    ui::SelectObjectScope keepPen_, keepBrush_;
};

struct LampColours {
    COLORREF outline, body, shade, light;
};

void DrawLamp(HDC dc, const LampColours& c, bool grey) {
    {
        Paint p(dc, Tone(c.outline, grey), 1, Tone(c.body, grey));
        ::RoundRect(dc, 1, 3, 15, 13, 3, 3);
    }
    Fill(dc, 2, 9, 14, 12, Tone(c.shade, grey));
    Fill(dc, 3, 5, 13, 7, Tone(c.light, grey));
    // The glint bypasses Tone, so it is white in the grey picture too.
    Fill(dc, 3, 5, 6, 6, RGB(255, 255, 255));
}

// The handle comes first, so that the ring drawn afterwards covers its inner end at (10, 10).
void DrawGlass(HDC dc, bool grey) {
    {
        Paint handle(dc, Tone(RGB(0x5A, 0x32, 0x0A), grey), 4, kKey);
        ::MoveToEx(dc, 10, 10, nullptr);
        ::LineTo(dc, 13, 13);
    }
    {
        Paint handleLight(dc, Tone(RGB(0xB0, 0x70, 0x30), grey), 1, kKey);
        ::MoveToEx(dc, 10, 11, nullptr);
        ::LineTo(dc, 13, 14);
    }
    {
        Paint ring(dc, Tone(RGB(0x30, 0x38, 0x50), grey), 2, Tone(RGB(0xC4, 0xE4, 0xFF), grey));
        ::Ellipse(dc, 1, 1, 12, 12);
    }
    Fill(dc, 4, 3, 6, 4, RGB(255, 255, 255));
    Fill(dc, 3, 4, 4, 6, RGB(255, 255, 255));
}

void DrawRefresh(HDC dc, bool grey) {
    // Counter-clockwise from the top round to the right-hand side; the head at its end points up
    // into the gap.
    const COLORREF dark = Tone(RGB(0x14, 0x3C, 0x8C), grey);
    {
        // A pen 3 wide with a light one 1 wide along the same arc leaves a light line with dark
        // edges.
        Paint outline(dc, dark, 3, kKey);
        ::Arc(dc, 2, 3, 13, 14, 9, -2, 18, 8);
    }
    {
        Paint light(dc, Tone(RGB(0x5C, 0x9E, 0xF4), grey), 1, kKey);
        ::Arc(dc, 2, 3, 13, 14, 9, -2, 18, 8);
    }
    // Drawn last, so the head covers the end of the arc.
    Paint head(dc, dark, 1, Tone(RGB(0x3C, 0x80, 0xE8), grey));
    const POINT tip[3] = {{9, 8}, {15, 8}, {12, 3}};
    ::Polygon(dc, tip, 3);
}

template <class Draw>
void AddPicture(ui::ImageList& list, Draw draw) {
    Canvas canvas;
    draw(canvas.dc());
    list.Add(canvas.Finish());
}

} // namespace

ui::ImageList MakeImageList() {
    const LampColours red{RGB(0x60, 0x00, 0x00), RGB(0xE0, 0x1C, 0x1C), RGB(0xB4, 0x10, 0x10), RGB(0xFF, 0x8C, 0x8C)};
    const LampColours green{RGB(0x00, 0x48, 0x00), RGB(0x24, 0xC0, 0x24), RGB(0x14, 0x94, 0x14),
                            RGB(0x9C, 0xF4, 0x9C)};
    // The order of the calls gives the indexes: kPictureGlass = 4 and kPictureRefresh = 6 in
    // Unit1.cpp depend on it.
    ui::ImageList list(kSize, kSize);
    AddPicture(list, [&](HDC dc) { DrawLamp(dc, red, false); });
    AddPicture(list, [&](HDC dc) { DrawLamp(dc, red, true); });
    AddPicture(list, [&](HDC dc) { DrawLamp(dc, green, false); });
    AddPicture(list, [&](HDC dc) { DrawLamp(dc, green, true); });
    AddPicture(list, [](HDC dc) { DrawGlass(dc, false); });
    AddPicture(list, [](HDC dc) { DrawGlass(dc, true); });
    AddPicture(list, [](HDC dc) { DrawRefresh(dc, false); });
    AddPicture(list, [](HDC dc) { DrawRefresh(dc, true); });
    return list;
}
