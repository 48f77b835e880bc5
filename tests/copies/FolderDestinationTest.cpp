// A copy is proven by what is read back from the destination, not by what was written: a copy
// whose bytes change on the way, or that is cut, never takes the dump's name, and the local dump
// is only ever read.
#include <gtest/gtest.h>

#include "Paths.h"
#include "base/Sha256.h"
#include "base/Text.h"
#include "base/UnlinkedFile.h"
#include "copies/FolderDestination.h"
#include "copies/Sha256Sidecar.h"

using namespace e2e;

namespace {

class NoShare final : public ShareConnector {
public:
    DWORD Connect(const std::wstring&, const std::wstring&, const std::wstring&) override { return NO_ERROR; }
    void Disconnect(const std::wstring&) override {}
};

std::wstring HashOf(const std::wstring& path) {
    base::UniqueFile f = OpenUnlinked(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, L"test");
    return Sha256Of(f.get(), L"test");
}

class Folder : public ::testing::Test {
protected:
    Folder() {
        MakeFolder(archive);
        MakeFolder(target);
        // Larger than one piece, so that a cut falls inside the copy.
        std::string bytes(9u << 20, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
        WriteFileUtf8(dump, bytes);
        local = ReadFileBytes(dump);
    }

    FolderDestination Make(FolderHooks hooks = {}) {
        CopyDestination d{.name = L"Диск", .target = target, .folder = target + L"\\Торговля", .keep = 2};
        FolderDestination to(d, L"D:\\Базы\\Торговля", std::make_unique<NoShare>(), std::move(hooks));
        return to;
    }

    void ExpectNothingLeft() {
        EXPECT_EQ(NamesIn(target + L"\\Торговля"), (std::vector<std::wstring>{L"bdadmin81-archive.txt"}));
        EXPECT_EQ(ReadFileBytes(dump), local) << "the local dump changed";
    }

    TempFolder work{L"bdcopies"};
    const std::wstring archive = work / L"Архив", target = work / L"Копии";
    const std::wstring dump = archive + L"\\01.02.2027.dt";
    std::string local;
};

} // namespace

TEST_F(Folder, ProvenCopyTakesTheNameWithItsSha256Line) {
    FolderDestination to = Make();
    to.Open();
    const std::wstring sha = HashOf(dump);
    const CopyProof proof = to.Put(dump, L"01.02.2027.dt", sha, nullptr);
    EXPECT_EQ(proof.sha256, sha);
    EXPECT_EQ(proof.size, local.size());
    const std::wstring copy = target + L"\\Торговля\\01.02.2027.dt";
    EXPECT_EQ(ReadFileBytes(copy), local);
    EXPECT_EQ(ReadFileBytes(copy + L".sha256"), base::WideToUtf8(sha) + "  01.02.2027.dt\n");
    EXPECT_FALSE(PathExists(copy + L" (копируется)"));
    ASSERT_TRUE(to.ReadBack(L"01.02.2027.dt"));
    EXPECT_EQ(to.ReadBack(L"01.02.2027.dt")->sha256, sha);
    EXPECT_FALSE(to.ReadBack(L"02.02.2027.dt"));
}

TEST_F(Folder, BytesChangedAfterTheWriteAreCaughtAndTheCopyRemoved) {
    FolderDestination to = Make({.beforeReadBack = [](HANDLE copy) {
        LARGE_INTEGER at{};
        at.QuadPart = 5u << 20;
        ::SetFilePointerEx(copy, at, nullptr, FILE_BEGIN);
        DWORD written = 0;
        ::WriteFile(copy, "X", 1, &written, nullptr);
        ::FlushFileBuffers(copy);
    }});
    to.Open();
    try {
        to.Put(dump, L"01.02.2027.dt", HashOf(dump), nullptr);
        FAIL() << "a changed copy was taken";
    } catch (const base::Exception& e) {
        EXPECT_NE(e.Message().find(L"не совпадает с выгрузкой"), std::wstring::npos) << base::WideToUtf8(e.Message());
    }
    ExpectNothingLeft();
}

TEST_F(Folder, CopyCutShortOrFailingIsRemoved) {
    struct Case {
        const char* name;
        FolderHooks hooks;
    };
    const Case cases[] = {
        {"disk full mid-way",
         {.afterPiece = [](ULONGLONG done) {
             if (done > (4u << 20)) throw base::SystemError(ERROR_DISK_FULL, L"запись");
         }}},
        {"cut short with no error", {.beforeReadBack = [](HANDLE copy) {
             LARGE_INTEGER at{};
             at.QuadPart = 3u << 20;
             ::SetFilePointerEx(copy, at, nullptr, FILE_BEGIN);
             ::SetEndOfFile(copy);
         }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderDestination to = Make(c.hooks);
        to.Open();
        EXPECT_THROW(to.Put(dump, L"01.02.2027.dt", HashOf(dump), nullptr), base::Exception);
        ExpectNothingLeft();
    }
}

TEST_F(Folder, ADumpChangedSinceItWasListedIsNotCopied) {
    FolderDestination to = Make();
    to.Open();
    EXPECT_THROW(to.Put(dump, L"01.02.2027.dt", std::wstring(64, L'0'), nullptr), base::Exception);
    ExpectNothingLeft();
}

TEST_F(Folder, AFileThereUnderTheNameIsNeitherReplacedNorRemoved) {
    FolderDestination to = Make();
    to.Open();
    const std::wstring planted = target + L"\\Торговля\\01.02.2027.dt";
    WriteFileUtf8(planted, "чужой файл");
    EXPECT_THROW(to.Put(dump, L"01.02.2027.dt", {}, nullptr), base::Exception);
    EXPECT_EQ(ReadFileBytes(planted), "чужой файл");
    EXPECT_EQ(to.Remove({L"01.02.2027.dt", local.size(), L"", {}}), Deletion::OtherSize) << "not the file recorded";
    EXPECT_EQ(ReadFileBytes(planted), "чужой файл");
}

TEST_F(Folder, AnotherBasesFolderIsRefusedAndAMissingTargetIsNotMade) {
    MakeFolder(target + L"\\Торговля");
    WriteFileUtf8(target + L"\\Торговля\\bdadmin81-archive.txt", "Infobase=D:\\Базы\\Склад\r\n");
    EXPECT_THROW(Make().Open(), base::Exception);
    CopyDestination gone{.name = L"Флешка", .target = work / L"Нет диска", .folder = work / L"Нет диска\\Торговля"};
    FolderDestination unplugged(gone, L"D:\\Базы\\Торговля", std::make_unique<NoShare>());
    EXPECT_THROW(unplugged.Open(), base::Exception);
    EXPECT_FALSE(PathExists(work / L"Нет диска"));
}
