// The S3 client against a real S3 server on this machine (S3Server.h), with boto3 looking at what
// arrived.
#include <gtest/gtest.h>

#include <algorithm>

#include "S3Server.h"
#include "base/Handle.h"
#include "base/Sha256.h"
#include "base/Text.h"
#include "s3/S3Client.h"

namespace {

using s3test::S3Server;

constexpr ULONGLONG kPart = 5ull << 20; // the smallest part S3 takes

// A file of `size` bytes that repeat no pattern a server could shorten, and its SHA-256.
struct DumpFile {
    std::wstring path;
    std::string sha256;
    // Stays open for reading as long as the struct lives, because the tests hand it to PutFile.
    // The dump has to outlive that call.
    base::UniqueFile handle;

    // Writes the file, closes it, opens it again for reading and takes the hash from what is on
    // disk, not from the buffer.
    DumpFile(const std::wstring& where, ULONGLONG size, unsigned seed) : path(where) {
        base::UniqueFile out(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        EXPECT_TRUE(out) << "cannot create " << base::WideToUtf8(path);
        std::vector<unsigned> piece(1 << 16);
        // A piece is 65536 words of 4 bytes, 262144 bytes in all. A file of 5 MiB takes 20 full
        // pieces; one of 102403 bytes takes a single shortened write.
        for (ULONGLONG done = 0; done < size;) {
            // The seed runs on from piece to piece, so a piece does not repeat the one before.
            // Unsigned arithmetic wraps by definition, which gives the same bytes for the same
            // seed in each run.
            for (unsigned& word : piece) word = seed = seed * 1664525u + 1013904223u;
            const DWORD n = static_cast<DWORD>(std::min<ULONGLONG>(piece.size() * sizeof(unsigned), size - done));
            DWORD written = 0;
            ::WriteFile(out.get(), piece.data(), n, &written, nullptr);
            done += n;
        }
        // The writing handle was opened with no sharing, so opening the file for reading would
        // fail while it is still held.
        out.reset();
        handle.reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        sha256 = base::WideToUtf8(Sha256Of(handle.get(), L"хеш"));
    }
};

// gtest builds the fixture anew for each test, so the request log starts empty and the counts in
// one test do not depend on another. A dump made in a test body is destroyed before the fixture's
// members, which closes its handle before the folder goes.
class S3Client : public ::testing::Test {
protected:
    s3::Bucket BucketOf(const std::wstring& secret = s3test::kSecretKey) const {
        return s3::Bucket{.endpoint = server.Endpoint(),
                          .region = L"ru-central1",
                          .name = s3test::kBucket,
                          .accessKey = s3test::kAccessKey,
                          .secretKey = secret,
                          .caCertificates = server.Authority(),
                          .section = L"[Copy Облако]"};
    }
    // Parts of the smallest size keep the multipart files small, and a pause of 10 ms keeps the
    // tests with retries quick.
    static s3::Limits Small() { return s3::Limits{.partSize = kPart, .attempts = 3, .retryPauseMs = 10}; }

    // Counts lines of the server's request log that contain the fragment. A line carries the
    // method, the query and the outcome, so a fragment can pin any of them.
    size_t CountRequests(const std::wstring& fragment) const {
        const auto lines = server.Requests();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::wstring& l) { return l.find(fragment) != std::wstring::npos; });
    }

    S3Server server;
    e2e::TempFolder folder{L"bds3-файлы"};
};

TEST_F(S3Client, SmallAndMultipartObjectsArriveByteForByteWithTheirHash) {
    struct Case {
        const wchar_t* key;
        ULONGLONG size;
        size_t parts; // 0: one PUT
    };
    // The sizes lie around the limit of one part: 102403 bytes and exactly 5 MiB go up in one PUT,
    // while 2 * 5 MiB + 7 needs two full parts and a third of 7 bytes. The keys hold Cyrillic
    // letters, spaces, brackets and a plus, which have to be encoded the same way in the address
    // and in the signature.
    const Case cases[] = {{L"Бухгалтерия/копия 1 (ночь).dt", 100 * 1024 + 3, 0},
                          {L"Бухгалтерия/exactly one part.dt", kPart, 0},
                          {L"Бухгалтерия/большая+копия.dt", 2 * kPart + 7, 3}};
    s3::Client client(BucketOf(), Small());
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(base::WideToUtf8(c.key));
        const DumpFile dump(folder / (L"dump" + std::to_wstring(seed) + L".dt"), c.size, seed);
        ++seed;
        client.PutFile(c.key, dump.handle.get(), dump.sha256);

        // The object is looked at first through the server's own helper, then through the client's
        // Head and Read, so a mistake shared by the client's writing and reading would still show.
        s3test::SeenObject seen = server.Object(c.key);
        EXPECT_TRUE(seen.exists);
        EXPECT_EQ(seen.length, c.size);
        EXPECT_EQ(seen.sha256, dump.sha256);
        EXPECT_EQ(seen.metadata["sha256"], dump.sha256);

        const auto head = client.Head(c.key);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->length, c.size);
        EXPECT_EQ(head->sha256, dump.sha256);
        const s3::ReadBack back = client.Read(c.key);
        EXPECT_EQ(back.length, c.size);
        EXPECT_EQ(back.sha256, dump.sha256);
    }
    // The count runs over all three uploads. Had the object of exactly one part gone up as
    // multipart too, it would be 4.
    EXPECT_EQ(CountRequests(L"?partNumber="), 3u) << "only the large object goes up in parts";
    // The status belongs to the fragment: it counts starts of an upload that succeeded.
    EXPECT_EQ(CountRequests(L"?uploads= 200"), 1u);
    EXPECT_TRUE(server.UnfinishedUploads().empty());

    // The sidecar, in the format sha256sum reads.
    const std::string sidecar = "0123abcd  копия.dt\n";
    client.PutText(L"Бухгалтерия/копия.dt.sha256", sidecar);
    const s3test::SeenObject text = server.Object(L"Бухгалтерия/копия.dt.sha256");
    EXPECT_EQ(text.length, sidecar.size());
    EXPECT_EQ(text.contentType, "text/plain; charset=utf-8");
}

TEST_F(S3Client, AWrongSecretKeyIsRefusedWithTheServersReasonInRussianAndNotTriedAgain) {
    const DumpFile dump(folder / L"dump.dt", 3 * kPart, 7);
    // The file is three parts long. A limit of four parts lets it go in one PUT, and a limit of
    // one part makes the client start a multipart upload, so the refusal is met on both paths.
    for (const ULONGLONG part : {4 * kPart, kPart}) { // one PUT, then the start of a multipart upload
        s3::Limits limits = Small();
        limits.partSize = part;
        s3::Client client(BucketOf(L"не тот ключ"), limits);
        try {
            client.PutFile(L"a.dt", dump.handle.get(), dump.sha256);
            // Reached when nothing was thrown; without it a client that accepted the key would
            // pass the test with no check made.
            ADD_FAILURE() << "a wrong secret key was taken";
        } catch (const s3::S3Error& e) {
            EXPECT_EQ(e.HttpStatus(), 403);
            EXPECT_EQ(e.S3Code(), L"SignatureDoesNotMatch");
            EXPECT_NE(e.Message().find(L"объект backups/a.dt не записан: сервер отказал в доступе: неверный ключ "
                                       L"доступа или подпись (SignatureDoesNotMatch, HTTP 403)"),
                      std::wstring::npos)
                << base::WideToUtf8(e.Message());
            EXPECT_EQ(e.Message().find(L"не тот ключ"), std::wstring::npos) << "the secret key is never shown";
        }
    }
    // One refusal for each pass of the loop. With three attempts each, retries would have made it
    // 6.
    EXPECT_EQ(CountRequests(L"SignatureDoesNotMatch"), 2u) << "a refusal is not worth a second try";
    EXPECT_FALSE(server.Object(L"a.dt").exists);
}

TEST_F(S3Client, AServerThatCutsAPartEveryTimeLeavesNoObjectAndNoParts) {
    // Makes four parts: three of 5 MiB and one of 11 bytes. With the second cut, there are later
    // parts that must not be sent.
    const DumpFile dump(folder / L"dump.dt", 3 * kPart + 11, 3);
    // 100 cuts are far more than the three attempts allowed, so no try for part 2 gets through.
    server.CutPart(2, 100);
    s3::Client client(BucketOf(), Small());
    try {
        client.PutFile(L"Бухгалтерия/обрыв.dt", dump.handle.get(), dump.sha256);
        ADD_FAILURE() << "a cut upload counted as made";
    } catch (const s3::S3Error& e) {
        // Status 0 with a curl code set means that the connection broke before an answer came,
        // unlike a refusal, which has an HTTP status.
        EXPECT_EQ(e.HttpStatus(), 0);
        EXPECT_NE(e.CurlCode(), 0);
        EXPECT_NE(e.Message().find(L"(часть 2)"), std::wstring::npos) << base::WideToUtf8(e.Message());
        EXPECT_NE(e.Message().find(L"прервал соединение"), std::wstring::npos) << base::WideToUtf8(e.Message());
    }
    // The ampersand ends the number; without it part 20 would match as well.
    EXPECT_EQ(CountRequests(L"partNumber=2&"), 3u) << "each part is tried Limits::attempts times";
    EXPECT_EQ(CountRequests(L"partNumber=3&"), 0u);
    EXPECT_EQ(CountRequests(L"DELETE "), 1u) << "the upload is aborted";
    EXPECT_TRUE(server.UnfinishedUploads().empty());
    EXPECT_FALSE(server.Object(L"Бухгалтерия/обрыв.dt").exists);
}

TEST_F(S3Client, APartCutOnceIsSentAgainAndTheObjectArrivesWhole) {
    // Three parts, the last of 5 bytes. A single cut of the first leaves the second try free to
    // succeed.
    const DumpFile dump(folder / L"dump.dt", 2 * kPart + 5, 4);
    server.CutPart(1, 1);
    s3::Client client(BucketOf(), Small());
    client.PutFile(L"a.dt", dump.handle.get(), dump.sha256);
    // The cut try and the good one. The hash check below then shows that the second try sent the
    // part from its beginning.
    EXPECT_EQ(CountRequests(L"partNumber=1&"), 2u);
    EXPECT_EQ(server.Object(L"a.dt").sha256, dump.sha256);
}

TEST_F(S3Client, BytesThatAreNotTheOnesHashedAreRefusedByTheServer) {
    // Both files are 4096 bytes long and differ in seed alone, so the length cannot give the
    // mismatch away and the hash has to.
    const DumpFile dump(folder / L"dump.dt", 4096, 5);
    const DumpFile other(folder / L"other.dt", 4096, 6);
    s3::Client client(BucketOf(), Small());
    try {
        client.PutFile(L"a.dt", dump.handle.get(), other.sha256);
        ADD_FAILURE() << "the server took bytes of another hash";
    } catch (const s3::S3Error& e) {
        EXPECT_EQ(e.HttpStatus(), 400);
        EXPECT_NE(e.Message().find(L"сервер получил не те байты"), std::wstring::npos) << base::WideToUtf8(e.Message());
    }
    EXPECT_FALSE(server.Object(L"a.dt").exists);
}

TEST_F(S3Client, AnObjectChangedOnTheServerReadsBackWithAnotherHash) {
    const DumpFile dump(folder / L"dump.dt", 64 * 1024, 8);
    s3::Client client(BucketOf(), Small());
    client.PutFile(L"a.dt", dump.handle.get(), dump.sha256);
    // Checks that the hash matches before the change; otherwise the mismatch below would prove
    // nothing.
    ASSERT_EQ(client.Read(L"a.dt").sha256, dump.sha256);
    server.Replace(L"a.dt", "not the dump");
    const s3::ReadBack back = client.Read(L"a.dt");
    EXPECT_NE(back.sha256, dump.sha256);
    // The length of the replacement text, so Read reports what is stored now and not the size once
    // uploaded.
    EXPECT_EQ(back.length, 12u);
}

TEST_F(S3Client, HeadAndDeleteOfPresentAndMissingObjects) {
    s3::Client client(BucketOf(), Small());
    client.PutText(L"a.txt", "text");
    EXPECT_TRUE(client.Head(L"a.txt"));
    client.Delete(L"a.txt");
    // For a missing object Head gives an empty result, while Read further down throws a 404.
    // Callers can ask whether an object exists without catching anything.
    EXPECT_FALSE(client.Head(L"a.txt"));
    EXPECT_FALSE(server.Object(L"a.txt").exists);
    EXPECT_NO_THROW(client.Delete(L"a.txt")) << "deleting what is gone is no failure";
    try {
        client.Read(L"a.txt");
        ADD_FAILURE() << "a missing object was read";
    } catch (const s3::S3Error& e) {
        EXPECT_EQ(e.HttpStatus(), 404);
        EXPECT_EQ(e.S3Code(), L"NoSuchKey");
    }
}

TEST_F(S3Client, TheServersCertificateIsCheckedAgainstTheGivenAuthority) {
    s3::Bucket bucket = BucketOf();
    // The authority is the one thing changed from a bucket that works in the other tests, so the
    // failure can be put down to it.
    bucket.caCertificates = server.OtherAuthority();
    s3::Client client(bucket, Small());
    try {
        client.PutText(L"a.txt", "text");
        ADD_FAILURE() << "a server of an authority not given was trusted";
    } catch (const s3::S3Error& e) {
        EXPECT_EQ(e.HttpStatus(), 0);
        EXPECT_NE(e.Message().find(L"не прошёл проверку"), std::wstring::npos) << base::WideToUtf8(e.Message());
    }
    // The handshake failed before any HTTP was sent, so the server must not have logged a single
    // request.
    EXPECT_TRUE(server.Requests().empty());
}

// Needs no fixture and no server: the client is constructed and nothing is called on it, so the
// exception has to come from the constructor.
TEST(S3ClientSettings, AnEndpointThatIsNotHttpsIsRefusedBeforeAnyRequest) {
    // In turn: another scheme, no scheme at all, no host, and a query after the host.
    for (const wchar_t* endpoint : {L"http://localhost:9000", L"localhost:9000", L"https://", L"https://h/?a"}) {
        SCOPED_TRACE(base::WideToUtf8(endpoint));
        s3::Bucket bucket{.endpoint = endpoint, .region = L"r", .name = L"b", .caCertificates = "x"};
        EXPECT_THROW(s3::Client client(bucket), base::Exception);
    }
}

} // namespace
