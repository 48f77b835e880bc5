// The copy of a dump and its proof (the hash computed on the one read that copies it, the copy
// read back past the cache and hashed) against the floor of a plain CopyFile2 of the same file
// plus one sequential read of the copy, in the same run. BENCH_COPY_MIB sets the dump's size
// (default 1024).
#include <windows.h>

#include <string>
#include <vector>

#include "Measure.h"
#include "base/Sha256.h"
#include "copies/FolderDestination.h"

namespace {

class NoShare final : public ShareConnector {
public:
    DWORD Connect(const std::wstring&, const std::wstring&, const std::wstring&) override { return NO_ERROR; }
    void Disconnect(const std::wstring&) override {}
};

std::wstring TempRoot() {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"bdbench-copy-" + std::to_wstring(::GetCurrentProcessId());
}

void WriteDump(const std::wstring& path, ULONGLONG bytes) {
    HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::vector<unsigned> piece(1 << 20);
    unsigned x = 12345;
    for (ULONGLONG done = 0; done < bytes; done += piece.size() * sizeof(unsigned)) {
        for (unsigned& v : piece) v = x = x * 1664525u + 1013904223u;
        DWORD written = 0;
        ::WriteFile(f, piece.data(), static_cast<DWORD>(piece.size() * sizeof(unsigned)), &written, nullptr);
    }
    ::CloseHandle(f);
}

void ReadWhole(const std::wstring& path) {
    HANDLE f = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    std::vector<char> piece(4 << 20);
    DWORD read = 0;
    while (::ReadFile(f, piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr) && read) {
    }
    ::CloseHandle(f);
}

// CopyFile2 where the system has it; Wine 8 has not, and its CopyFileExW is the same plain copy.
bool PlainCopy(const std::wstring& from, const std::wstring& to) {
    using CopyFile2Fn = HRESULT(WINAPI*)(PCWSTR, PCWSTR, void*);
    static const auto copyFile2 =
        reinterpret_cast<CopyFile2Fn>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "CopyFile2"));
    if (copyFile2) return SUCCEEDED(copyFile2(from.c_str(), to.c_str(), nullptr));
    return ::CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, 0) != FALSE;
}

int Measure() {
    const ULONGLONG mib = bench::EnvInt(L"BENCH_COPY_MIB", 1024);
    const std::wstring root = TempRoot(), archive = root + L"\\archive", target = root + L"\\copies";
    ::CreateDirectoryW(root.c_str(), nullptr);
    ::CreateDirectoryW(archive.c_str(), nullptr);
    ::CreateDirectoryW(target.c_str(), nullptr);
    const std::wstring dump = archive + L"\\01.02.2027.dt";
    WriteDump(dump, mib << 20);
    if (!::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "CopyFile2"))
        bench::Note("no CopyFile2 here (Wine): the floor's copy is CopyFileExW");
    const std::wstring plain = target + L"\\plain.dt";
    CopyDestination d{.name = L"bench", .target = target, .folder = target + L"\\base"};
    FolderDestination to(d, L"C:\\base", std::make_unique<NoShare>());
    to.Open();
    const std::wstring copy = d.folder + L"\\01.02.2027.dt";
    std::vector<double> ours, floors;
    for (int run = 0; run < bench::Runs(); ++run) {
        double t = bench::Now();
        if (!PlainCopy(dump, plain)) {
            bench::Note("the plain copy failed");
            return 1;
        }
        ReadWhole(plain);
        floors.push_back(bench::Now() - t);
        ::DeleteFileW(plain.c_str());
        bench::Settle();
        t = bench::Now();
        to.Put(dump, L"01.02.2027.dt", {}, nullptr);
        ours.push_back(bench::Now() - t);
        ::DeleteFileW(copy.c_str());
        ::DeleteFileW((copy + L".sha256").c_str());
        bench::Settle();
    }
    ::DeleteFileW(dump.c_str());
    ::DeleteFileW((d.folder + L"\\bdadmin81-archive.txt").c_str());
    ::RemoveDirectoryW(d.folder.c_str());
    ::RemoveDirectoryW(target.c_str());
    ::RemoveDirectoryW(archive.c_str());
    ::RemoveDirectoryW(root.c_str());
    // What the proof's two hashes cost on their own: on a disk slower than this, they hide in the I/O.
    std::vector<char> bytes(64u << 20, 'x');
    Sha256 hash(L"bench");
    const double t = bench::Now();
    hash.Add(bytes.data(), static_cast<DWORD>(bytes.size()));
    hash.Finish();
    bench::PrintValue("sha256_cng_throughput", 64.0 / (bench::Now() - t), "MiB/s");
    bench::PrintFigure("copy_and_proof_" + std::to_string(mib) + "mib", bench::Median(ours), bench::Median(floors), "s",
                       1.15, "copy + proof <= 1.15x CopyFile2 + one read of the copy");
    return 0;
}

} // namespace

int wmain() { return bench::MeasureOrNote("copy", Measure); }
