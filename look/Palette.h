#pragma once
// The program's colours, in one place: both windows and the password window take theirs here.
#include "ui/Window.h"

namespace palette {

inline constexpr COLORREF Window = ui::Rgb(0xFCFCDA); // window background, memo and grid cells
inline constexpr COLORREF Page = ui::Rgb(0xFFDB01);   // tab page, group box, grid header, labels
inline constexpr COLORREF Button = ui::Rgb(0xFFF101);
inline constexpr COLORREF ButtonText = ui::Rgb(0x4A3C1C); // the dark part of the engraved captions
inline constexpr COLORREF Separator = ui::Rgb(0xFFFF80);
inline constexpr COLORREF GradientFrom = ui::Rgb(0xFFDB01);
inline constexpr COLORREF GradientTo = ui::Rgb(0xFAA11F);
inline constexpr COLORREF Edit = ui::Rgb(0xFFFFFF);

// The journal's frame: sky blue, and a raised yellow one under the mouse or with the focus.
inline constexpr COLORREF MemoFrame = ui::Rgb(0x87CEEB);
inline constexpr COLORREF MemoHotLight = ui::Rgb(0xFFF8A8), MemoHotShadow = ui::Rgb(0xB89000);
inline constexpr COLORREF MemoHotInnerLight = ui::Rgb(0xFFEC50), MemoHotInnerShadow = ui::Rgb(0xE0B400);

inline constexpr COLORREF AlertBodyTop = ui::Rgb(0xFAA11F), AlertBodyBottom = ui::Rgb(0xFFDB01);
inline constexpr COLORREF AlertFrame = ui::Rgb(0x002D96), AlertStripTop = ui::Rgb(0x5987D6);

} // namespace palette
