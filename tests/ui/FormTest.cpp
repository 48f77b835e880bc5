/*
 * Checks forms and their controls on real windows: size and place, Tab and Enter handling, click
 * reports and the return of the focus. Keys are posted to a control and then run through
 * ProcessMessages, so they pass through the message loop, and the focus or a click counter is read
 * afterwards. Tab order follows the order in which controls are created, so the order of
 * declarations in a fixture or test is part of what it checks. Controls are declared after their
 * form and so are destroyed before it.
 */
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Components.h"
#include "ui/Controls.h"

namespace {

// Handed to the image button as its indexQuery; the button answers this message with its picture
// index. Numbers from WM_APP up are free for a program's own use.
constexpr UINT kIndexQuery = WM_APP + 2;

// The main window's page control and its "Выбрать БД" button, as the program places them.
const ui::PageControl::Options kMainPages{.bounds = {0, 0, 665, 497},
                                          .id = 100,
                                          .tabCaption = L"Управление БД",
                                          .tabHeight = 19,
                                          .sheetId = 101,
                                          .sheetColor = ui::Rgb(0xFFDB01),
                                          .rowColor = ui::Rgb(0xFCFCDA)};
const ui::TextButton::Options kSelectBase{
    .bounds = {512, 8, 97, 25}, .id = 110, .caption = L"Выбрать БД", .color = ui::Rgb(0xFFF101)};

// A sent message would go straight to the control's window procedure and pass the message loop by.
// In the key-up, 0xC0000001 is a repeat count of 1 with bits 30 and 31 set: the key was down and
// is now released.
void PressKey(HWND target, WPARAM key) {
    ::PostMessageW(target, WM_KEYDOWN, key, 1);
    ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    ui::App().ProcessMessages();
}

// Shows its form and brings it to the front, since keyboard focus belongs to the active window;
// the tests add their controls afterwards.
class ShownForm : public ::testing::Test {
protected:
    ShownForm() {
        form.CreateForm({.caption = L"form test",
                         .clientWidth = 662,
                         .clientHeight = 494,
                         .left = 40,
                         .top = 40,
                         .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU});
        form.Show();
        ::SetForegroundWindow(form.Handle());
        ui::App().ProcessMessages();
    }
    ui::Form form;
};

} // namespace

TEST(Form, ClientAreaIsTheGivenSizeWithAndWithoutMenu) {
    // A menu bar takes its height from inside the window, so the second case needs a taller window
    // for the same client area.
    ui::UniqueMenu bar(::CreateMenu());
    ::AppendMenuW(bar.get(), MF_STRING, 1, L"Меню");
    struct Case { HMENU menu; } cases[] = {{nullptr}, {bar.get()}};
    for (auto c : cases) {
        ui::Form form;
        form.CreateForm({.caption = L"size",
                         .clientWidth = 662,
                         .clientHeight = 494,
                         .left = 378,
                         .top = 184,
                         .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                         .menu = c.menu});
        RECT client, window;
        ::GetClientRect(form.Handle(), &client);
        ::GetWindowRect(form.Handle(), &window);
        EXPECT_EQ(client.right, ui::App().Scale(662)) << (c.menu ? "menu" : "no menu");
        EXPECT_EQ(client.bottom, ui::App().Scale(494)) << (c.menu ? "menu" : "no menu");
        EXPECT_EQ(window.left, ui::App().Scale(378));
        EXPECT_EQ(window.top, ui::App().Scale(184));
        // A window destroys its attached menu along with itself; without this, bar would later
        // destroy the same handle again.
        if (c.menu) ::SetMenu(form.Handle(), nullptr);  // the menu stays ours
    }
}

// An edit, an ordinary push button and the default one, as the authorization window has them;
// the presses of each button counted.
class FormWithButtons : public ShownForm {
protected:
    FormWithButtons() {
        go.onClick = [this] { ++pressed; };
        other.onClick = [this] { ++otherPressed; };
    }
    // Created in the order name, other, go, which is the Tab order. The default button comes last,
    // so a search for merely the first button would press the wrong one.
    ui::Edit name{form, {.bounds = {88, 8, 217, 21}, .id = 300}};
    ui::PushButton other{form, {.bounds = {100, 72, 75, 25}, .id = 305, .caption = L"Другая"}};
    ui::PushButton go{form, {.bounds = {232, 72, 75, 25}, .id = 302, .caption = L"Продолжить", .isDefault = true}};
    int pressed = 0, otherPressed = 0;
};

TEST_F(FormWithButtons, EnterInAnEditPressesTheDefaultButton) {
    ::SetFocus(name.Handle());
    PressKey(name.Handle(), VK_RETURN);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(otherPressed, 0);
}

TEST_F(FormWithButtons, EnterPressesTheDefaultButtonAlsoAfterTheFocusWasOnAnotherButton) {
    ::SetFocus(name.Handle());
    PressKey(name.Handle(), VK_TAB);
    // The focus goes from name to other, to go, and back to name. A focused push button takes over
    // the default role for a while; once the focus has left it, Enter must press go again.
    PressKey(::GetFocus(), VK_TAB);
    PressKey(::GetFocus(), VK_TAB);
    ASSERT_EQ(::GetFocus(), name.Handle()) << "round the three and back";
    PressKey(name.Handle(), VK_RETURN);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(otherPressed, 0);
}

TEST_F(FormWithButtons, EnterPressesTheFocusedButton) {
    ui::TextButton drawn(
        form, {.bounds = {300, 72, 97, 25}, .id = 306, .caption = L"Выбрать БД", .color = ui::Rgb(0xFFF101)});
    int drawnPressed = 0;
    drawn.onClick = [&] { ++drawnPressed; };
    ::SetFocus(other.Handle());
    PressKey(other.Handle(), VK_RETURN);
    ::SetFocus(drawn.Handle());
    PressKey(drawn.Handle(), VK_RETURN);
    EXPECT_EQ(otherPressed, 1);
    EXPECT_EQ(drawnPressed, 1);
    EXPECT_EQ(pressed, 0);
}

TEST(Form, StaysInsideTheWorkAreaWhateverItsDesignedPlace) {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    auto& app = ui::App();
    // Placed so that a 96-DPI design would end past the right and bottom edges.
    const int left = MulDiv(work.right, 96, app.Dpi()) - 300, top = MulDiv(work.bottom, 96, app.Dpi()) - 200;
    ui::Form form;
    form.CreateForm({.caption = L"place",
                     .clientWidth = 662,
                     .clientHeight = 494,
                     .left = left,
                     .top = top,
                     .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU});
    RECT r;
    ::GetWindowRect(form.Handle(), &r);
    // On a 1920 by 1040 work area at 96 DPI the place asked for is 1620, 840, and the client area
    // alone would reach 2282, 1334.
    EXPECT_LE(r.right, work.right);
    EXPECT_LE(r.bottom, work.bottom);
    EXPECT_GE(r.left, work.left);
    EXPECT_GE(r.top, work.top);
    RECT client;
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, app.Scale(662)) << "moved, not shrunk";
}

TEST_F(ShownForm, TabReachesTheControlsOnTheTabSheetInOrder) {
    ui::PageControl pages(form, kMainPages);
    ui::Edit first(pages.Sheet(), {.bounds = {128, 8, 337, 21}, .id = 111, .readOnly = true});
    ui::Label label(pages.Sheet(),
                    {.at = {10, 40}, .id = 132, .caption = L"Без остановки", .background = ui::Rgb(0xFFDB01)});
    ui::TextButton button(pages.Sheet(), kSelectBase);
    ui::Memo memo(pages.Sheet(), {.bounds = {120, 392, 534, 76}, .id = 121, .color = ui::Rgb(0xFCFCDA)});

    ::SetFocus(first.Handle());
    PressKey(first.Handle(), VK_TAB);
    EXPECT_EQ(::GetFocus(), button.Handle()) << "the label takes no focus";
    PressKey(button.Handle(), VK_TAB);
    EXPECT_EQ(::GetFocus(), memo.Handle());
    // A multi-line edit by itself asks to keep Tab, so this step fails unless the memo gives it
    // up.
    PressKey(memo.Handle(), VK_TAB);
    EXPECT_EQ(::GetFocus(), first.Handle()) << "the memo lets Tab go on";
}

TEST_F(ShownForm, ButtonsOnTheSheetReportClicksAndTheImageButtonItsPicture) {
    ui::PageControl pages(form, kMainPages);
    // Nothing is added to the image list here; the index is checked as a number only. The list is
    // declared before the button, so it outlives it.
    ui::ImageList images(16, 16);
    ui::TextButton text(pages.Sheet(), kSelectBase);
    ui::ImageButton lamp(pages.Sheet(), {.bounds = {616, 8, 33, 25},
                                         .id = 123,
                                         .images = images,
                                         .index = 0,
                                         .color = ui::Rgb(0xFFF101),
                                         .indexQuery = kIndexQuery});
    int textClicks = 0, lampClicks = 0;
    text.onClick = [&] { ++textClicks; };
    lamp.onClick = [&] { ++lampClicks; };

    ::SendMessageW(text.Handle(), BM_CLICK, 0, 0);
    ::SendMessageW(lamp.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(textClicks, 1);
    EXPECT_EQ(lampClicks, 1);

    EXPECT_EQ(::SendMessageW(lamp.Handle(), kIndexQuery, 0, 0), 0);
    lamp.SetImageIndex(2);
    EXPECT_EQ(::SendMessageW(lamp.Handle(), kIndexQuery, 0, 0), 2);
    EXPECT_EQ(lamp.ImageIndex(), 2);
}

TEST(PageControl, SheetCoversTheDisplayArea) {
    ui::Form form;
    form.CreateForm({.caption = L"pages", .clientWidth = 662, .clientHeight = 494, .style = WS_OVERLAPPEDWINDOW});
    ui::PageControl pages(form, kMainPages);
    // Taken in screen coordinates and mapped into the page control's client area; the count of 2
    // treats the RECT as its two corner points.
    RECT sheet;
    ::GetWindowRect(pages.Sheet().Handle(), &sheet);
    ::MapWindowPoints(nullptr, pages.Handle(), reinterpret_cast<POINT*>(&sheet), 2);
    auto& app = ui::App();
    // Top is the tab height of 19 plus 2. In the 665 by 497 control the sheet ends at 661 and 495,
    // leaving 4 at the right and 2 at the bottom.
    EXPECT_EQ(sheet.left, app.Scale(2));
    EXPECT_EQ(sheet.top, app.Scale(21));
    EXPECT_EQ(sheet.right - sheet.left, app.Scale(659));
    EXPECT_EQ(sheet.bottom - sheet.top, app.Scale(474));
    EXPECT_EQ(::GetDlgCtrlID(pages.Sheet().Handle()), 101);
    // Without this style Tab would not go into the sheet's children.
    EXPECT_TRUE(::GetWindowLongW(pages.Sheet().Handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

TEST(Form, ActivationFocusesTheFirstControlThenTheLastFocused) {
    ui::Form form, other;
    form.CreateForm({.caption = L"focus",
                     .clientWidth = 309,
                     .clientHeight = 103,
                     .left = 40,
                     .top = 40,
                     .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU});
    other.CreateForm({.caption = L"other",
                      .clientWidth = 200,
                      .clientHeight = 100,
                      .left = 500,
                      .top = 40,
                      .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU});
    // Created first, so the focus must skip a control that cannot take it.
    ui::Label label(form, {.at = {8, 16}, .id = 303, .caption = L"Пользователь: ", .background = ui::Rgb(0xFFDB01)});
    ui::Edit name(form, {.bounds = {88, 8, 217, 21}, .id = 300});
    ui::Edit password(form, {.bounds = {88, 40, 217, 21}, .id = 301, .passwordChar = L'*'});
    form.Show();
    ::SetForegroundWindow(form.Handle());
    ui::App().ProcessMessages();
    EXPECT_EQ(::GetFocus(), name.Handle());

    ::SetFocus(password.Handle());
    other.Show();
    ::SetForegroundWindow(other.Handle());
    ui::App().ProcessMessages();
    ::SetForegroundWindow(form.Handle());
    ui::App().ProcessMessages();
    // The password field is the second edit, so a form that went back to its first control would
    // fail here.
    EXPECT_EQ(::GetFocus(), password.Handle());
}
