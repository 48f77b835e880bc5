/*
 * Checks how folder paths are normalised and that a dialog keeps its last confirmed folder, by
 * running the real system dialog. Execute blocks its thread until the dialog closes, so a
 * DialogUser must be created before it; its thread finds the window, fills in the path and presses
 * a button. Its destructor waits for that thread, which is why each run has its own scope.
 */
#include <gtest/gtest.h>

#include <shlobj.h>

#include "base/Com.h"
#include "ui/Components.h"

TEST(FolderDialog, PathsHaveNoTrailingSeparatorExceptDriveRoots) {
    // Without the separator "C:" would mean the current folder of that drive, so the root form is
    // expected for it.
    struct Case { const wchar_t* in; const wchar_t* out; } cases[] = {
        {L"C:\\", L"C:\\"},
        {L"C:", L"C:\\"},
        {L"D:\\Базы\\", L"D:\\Базы"},
        {L"D:\\Базы\\\\", L"D:\\Базы"},
        {L"D:\\Базы", L"D:\\Базы"},
        {L"D:/Базы/", L"D:/Базы"},
        {L"\\\\server\\share\\", L"\\\\server\\share"},
        {L"\\\\server\\share\\1C base", L"\\\\server\\share\\1C base"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::FolderDialog::NormalizePath(c.in), c.out) << c.in;
}

namespace {

// Plays the user on the open dialog from another thread: types into the file-name edit, then
// presses a button, as the acceptance driver does.
class DialogUser {
public:
    DialogUser(std::wstring typed, int button) : typed_(std::move(typed)), button_(button) {
        // Started in the constructor body, when the members that Run reads are already set.
        thread_.reset(::CreateThread(nullptr, 0, &DialogUser::Run, this, 0, nullptr));
    }
    ~DialogUser() { ::WaitForSingleObject(thread_.get(), 10000); }
    bool Found() const { return found_; }

private:
    static DWORD WINAPI Run(void* p) {
        auto* self = static_cast<DialogUser*>(p);
        for (int i = 0; i < 200 && !self->found_; ++i) {
            ::Sleep(50);
            // The search is by the English title, so the test needs a system that shows it.
            HWND dlg = ::FindWindowW(nullptr, L"Browse for Folder");
            if (!dlg || !::IsWindowVisible(dlg)) continue;
            self->found_ = true;
            // The text is sent, so it is in place before the click is posted; with an empty text
            // the edit is left alone.
            if (!self->typed_.empty()) {
                ::SendMessageW(::GetDlgItem(dlg, 1152), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(self->typed_.c_str()));
            }
            ::PostMessageW(::GetDlgItem(dlg, self->button_), BM_CLICK, 0, 0);
        }
        return 0;
    }
    std::wstring typed_;
    int button_;
    bool found_ = false;
    base::UniqueHandle thread_;
};

std::wstring TempFolder(const wchar_t* name) {
    wchar_t tmp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tmp);
    // GetTempPathW ends its result with a backslash; normalising removes it, so the join has just
    // one.
    std::wstring path = ui::FolderDialog::NormalizePath(tmp) + L"\\" + name;
    ::CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

} // namespace

TEST(FolderDialog, RemembersTheConfirmedFolderThroughCancels) {
    base::ComApartment com;
    ui::FolderDialog dialog;
    base::UniqueCoTaskString desktop;
    ASSERT_HRESULT_SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, desktop.put()));
    EXPECT_EQ(dialog.Path(), ui::FolderDialog::NormalizePath(desktop.get()));

    std::wstring folder = TempFolder(L"Архив БД");
    {
        DialogUser user(folder, IDOK);
        EXPECT_TRUE(dialog.Execute(nullptr));
        EXPECT_TRUE(user.Found());
    }
    EXPECT_EQ(dialog.Path(), folder);
    {
        DialogUser user(L"", IDCANCEL);
        EXPECT_FALSE(dialog.Execute(nullptr));
        EXPECT_TRUE(user.Found());
    }
    EXPECT_EQ(dialog.Path(), folder);

    // The next dialog opens on the remembered folder and still takes a confirmation.
    std::wstring other = TempFolder(L"Базы");
    {
        // Typed with a trailing separator, yet Path() must come back without it.
        DialogUser user(other + L"\\", IDOK);
        EXPECT_TRUE(dialog.Execute(nullptr));
        EXPECT_TRUE(user.Found());
    }
    EXPECT_EQ(dialog.Path(), other);
    ::RemoveDirectoryW(folder.c_str());
    ::RemoveDirectoryW(other.c_str());
}
