
// Upload of a large dump into S3 through the s3/ client against the floor of the same file sent by
// libcurl alone as one plain signed PUT (no hash of the body, UNSIGNED-PAYLOAD), to the same
// server in the same run; the read-back (a GET hashed as it arrives) against a plain GET into
// nothing; the peak working set after a large and after a small upload. Both go through the test
// server's checking proxy; a plain PUT straight to s3rver (HTTP) tells what the proxy costs.
// Under Wine an upload over TLS moves about 12 MiB/s (libcurl's Schannel send, record by record),
// so a 1 GiB figure takes BENCH_S3_RUNS (default 3) runs, not BENCH_RUNS.
//   BENCH_S3_MIB: size of the large file (default 1024)
#include <windows.h>
#include <psapi.h>

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Measure.h"
#include "Paths.h"
#include "S3Server.h"
#include "base/Handle.h"
#include "base/Sha256.h"
#include "base/Text.h"
#include "s3/S3Client.h"

namespace {

constexpr char kEmptySha256[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

struct Dump {
    std::wstring path;
    ULONGLONG size = 0;
    std::string sha256;
    base::UniqueFile handle;
};

Dump MakeDump(const std::wstring& path, ULONGLONG size) {
    {
        base::UniqueFile out(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        if (!out) throw std::runtime_error("cannot create the dump");
        std::vector<unsigned> piece(1 << 18);
        unsigned seed = static_cast<unsigned>(size);
        for (ULONGLONG done = 0; done < size;) {
            for (unsigned& word : piece) word = seed = seed * 1664525u + 1013904223u;
            const DWORD n = static_cast<DWORD>(std::min<ULONGLONG>(piece.size() * sizeof(unsigned), size - done));
            DWORD written = 0;
            if (!::WriteFile(out.get(), piece.data(), n, &written, nullptr)) throw std::runtime_error("write failed");
            done += n;
        }
    }
    Dump dump{path, size};
    dump.handle.reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    dump.sha256 = base::WideToUtf8(Sha256Of(dump.handle.get(), L"хеш"));
    return dump;
}

double PeakWorkingSetMiB() {
    PROCESS_MEMORY_COUNTERS memory{sizeof memory};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
    return memory.PeakWorkingSetSize / 1048576.0;
}

struct EasyCleanup {
    void operator()(CURL* c) const noexcept { ::curl_easy_cleanup(c); }
};
struct ListFree {
    void operator()(curl_slist* l) const noexcept { ::curl_slist_free_all(l); }
};

size_t ReadFileBody(char* buffer, size_t size, size_t count, void* user) {
    DWORD read = 0;
    if (!::ReadFile(static_cast<HANDLE>(user), buffer, static_cast<DWORD>(size * count), &read, nullptr))
        return CURL_READFUNC_ABORT;
    return read;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// libcurl alone: one signed request, the body not hashed, with the same buffers the client uses.
void PlainRequest(const std::string& url, const std::string& authority, HANDLE file, ULONGLONG size) {
    std::unique_ptr<CURL, EasyCleanup> curl(::curl_easy_init());
    CURL* c = curl.get();
    std::string payload = "x-amz-content-sha256: ";
    payload.append(file ? "UNSIGNED-PAYLOAD" : kEmptySha256);
    std::unique_ptr<curl_slist, ListFree> headers(::curl_slist_append(nullptr, payload.c_str()));
    ::curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_blob blob{const_cast<char*>(authority.data()), authority.size(), CURL_BLOB_COPY};
    if (!authority.empty()) ::curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    ::curl_easy_setopt(c, CURLOPT_AWS_SIGV4, "aws:amz:ru-central1:s3");
    ::curl_easy_setopt(c, CURLOPT_USERNAME, "S3RVER");
    ::curl_easy_setopt(c, CURLOPT_PASSWORD, "S3RVER");
    ::curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    ::curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 512L * 1024);
    ::curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Discard);
    if (file) {
        LARGE_INTEGER start{};
        ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
        ::curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        ::curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, 1024L * 1024);
        ::curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        ::curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadFileBody);
        ::curl_easy_setopt(c, CURLOPT_READDATA, file);
    }
    const CURLcode code = ::curl_easy_perform(c);
    long status = 0;
    ::curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK || status != 200)
        throw std::runtime_error("plain request failed: curl " + std::to_string(code) + ", HTTP " + std::to_string(status));
}

double Seconds(auto&& work) {
    const double start = bench::Now();
    work();
    return bench::Now() - start;
}

int Measure() {
    using namespace bench;
    const ULONGLONG mib = static_cast<ULONGLONG>(EnvInt(L"BENCH_S3_MIB", 1024));
    e2e::TempFolder folder(L"bds3-bench");
    s3test::S3Server server;
    const Dump small = MakeDump(folder / L"small.dt", 1 << 20);
    const Dump large = MakeDump(folder / L"large.dt", mib << 20);
    const s3::Bucket bucket{.endpoint = server.Endpoint(), .region = L"ru-central1", .name = s3test::kBucket,
                            .accessKey = s3test::kAccessKey, .secretKey = s3test::kSecretKey,
                            .caCertificates = server.Authority()};
    s3::Client client(bucket);

    // Memory first, before anything else of the run allocates: the peak is the process's so far.
    client.PutFile(L"small.dt", small.handle.get(), small.sha256);
    const double smallPeak = PeakWorkingSetMiB();
    client.PutFile(L"large.dt", large.handle.get(), large.sha256);
    const double largePeak = PeakWorkingSetMiB();
    PrintValue("s3.memory.peak_small", smallPeak, "MiB");
    PrintValue("s3.memory.peak_large", largePeak, "MiB", std::to_string(mib).append(" MiB dump"));
    PrintValue("s3.memory.growth", largePeak - smallPeak, "MiB", largePeak - smallPeak <= 4 ? "target<=4MiB OK" : "target<=4MiB MISS");

    const std::string authority = server.Authority();
    const std::string base = base::WideToUtf8(server.Endpoint()) + "/backups/";
    std::string plain = "http://127.0.0.1:";
    plain.append(std::to_string(server.PlainPort())).append("/backups/");
    std::vector<double> ours, floor, read, get;
    const double direct = Seconds([&] { PlainRequest(plain + "direct.dt", "", large.handle.get(), large.size); });
    for (int i = 0; i < std::max(1, EnvInt(L"BENCH_S3_RUNS", 3)); ++i) {
        ours.push_back(Seconds([&] { client.PutFile(L"large.dt", large.handle.get(), large.sha256); }));
        floor.push_back(Seconds([&] { PlainRequest(base + "plain.dt", authority, large.handle.get(), large.size); }));
        read.push_back(Seconds([&] {
            if (client.Read(L"large.dt").sha256 != large.sha256) throw std::runtime_error("read back another hash");
        }));
        get.push_back(Seconds([&] { PlainRequest(base + "large.dt", authority, nullptr, 0); }));
    }
    const double size = static_cast<double>(large.size) / 1048576.0;
    PrintFigure("s3.upload", Median(ours), Median(floor), "s", 1.2, "<=1.2x plain libcurl PUT");
    PrintValue("s3.upload.speed", size / Median(ours), "MiB/s");
    PrintValue("s3.upload.plain_speed", size / Median(floor), "MiB/s", "(through the proxy)");
    PrintValue("s3.upload.direct_speed", size / direct, "MiB/s", "(plain HTTP straight to s3rver, no proxy, no TLS)");
    PrintFigure("s3.readback", Median(read), Median(get), "s", 0, "report");
    PrintValue("s3.readback.speed", size / Median(read), "MiB/s");
    return 0;
}

} // namespace

int wmain() { return bench::MeasureOrNote("s3_bench", Measure); }
