// Copies into a bucket of a real S3 server on 127.0.0.1 (s3rver behind a proxy that checks every
// signature and payload hash), looked at with boto3: a night exits 0 only with the object there
// byte for byte, a refused or cut upload costs no local dump and leaves nothing on the server, a
// changed object is found by /check-archive, and retention never deletes an object it did not put.
#include <gtest/gtest.h>

#include "BackupRun.h"
#include "S3Server.h"
#include "base/Sha256.h"
#include "base/UnlinkedFile.h"

using namespace e2e;

namespace {

// The same text form as HashOf gives, so that a local file can be compared with what the server
// reports, with the object's metadata and with the sidecar's text.
std::string HashOfFile(const std::wstring& path) {
    base::UniqueFile f(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return base::WideToUtf8(Sha256Of(f.get(), L"test"));
}

// For texts a test knows in advance, such as a sidecar or a planted object. The length goes in as
// a DWORD.
std::string HashOf(const std::string& bytes) {
    Sha256 hash(L"test");
    hash.Add(bytes.data(), static_cast<DWORD>(bytes.size()));
    return base::WideToUtf8(hash.Finish());
}

// Looks for the part anywhere in a line, for messages whose beginning or end varies from run to
// run. An empty list gives false.
bool AnyHas(const std::vector<std::wstring>& lines, const std::wstring& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& l) { return l.find(part) != std::wstring::npos; });
}

// The journal, for a failure's message.
std::string Joined(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& l : lines) text += l + L"\n";
    return base::WideToUtf8(text);
}

// Whether the server was asked for the object by a GET (its read-back).
bool ReadBackOf(const std::vector<std::wstring>& requests, const std::wstring& name) {
    return std::any_of(requests.begin(), requests.end(), [&](const std::wstring& l) {
        // The space after the name ends the path in a request line, so a GET of the sidecar, name
        // + ".sha256", does not count as reading the dump back.
        return l.rfind(L"GET ", 0) == 0 && l.find(L"/" + name + L" ") != std::wstring::npos;
    });
}

// Index of the first line that begins with head, or lines.size() when there is none. A missing
// line thus ranks after every line present, which matters when two results are compared.
size_t IndexOf(const std::vector<std::wstring>& lines, const std::wstring& head) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(head, 0) == 0) return i;
    return lines.size();
}

// Parts of 5 MiB (PartSize=5, S3's least): a dump of 11 MiB goes up in three.
constexpr char kLarge[] = "DumpPad=11534336\r\n";

class S3Copies : public Backup {
protected:
    // The members below are already built when this body runs, so the certificate file is on disk
    // before a test can write settings whose CAFile points to it.
    S3Copies() { WriteFileUtf8(authority, server.Authority()); }

    // Settings for a base with one copy into the bucket. By default everything in them is right; a
    // test spoils the secret or the endpoint through its argument, and an empty endpoint stands
    // for the running server's own.
    std::string WithBucket(const std::string& copyLines = "", const std::wstring& secret = s3test::kSecretKey,
                           const std::wstring& endpoint = {}) const {
        // CopyTo and the section header must carry the same name. The section comes after all that
        // Ini wrote and copyLines after the section's own lines, so PartSize, Proof or Keep passed
        // there belong to this copy and not to the base.
        return Ini("CopyTo=Облако\r\n") + "[Copy Облако]\r\nTarget=s3://backups/1c\r\nEndpoint=" +
               base::WideToUtf8(endpoint.empty() ? server.Endpoint() : endpoint) +
               "\r\nRegion=us-east-1\r\nAccessKey=" + base::WideToUtf8(s3test::kAccessKey) +
               "\r\nPassword=" + ProtectedPassword(secret) + "\r\nCAFile=" + base::WideToUtf8(authority) + "\r\n" +
               copyLines;
    }
    static std::wstring Key(const std::wstring& name) { return L"1c/База 1С/" + name; }
    static std::wstring Place(const std::wstring& name) { return L"s3://backups/" + Key(name); }
    // The object is the local dump, byte for byte, with its hash kept and its sidecar beside it.
    void ExpectArrived(const std::wstring& name) {
        const std::wstring dump = archive + L"\\" + name;
        const s3test::SeenObject seen = server.Object(Key(name));
        // Leaves this helper only; the test that called it goes on with its own checks.
        ASSERT_TRUE(seen.exists) << base::WideToUtf8(name);
        EXPECT_EQ(seen.length, ReadFileBytes(dump).size());
        EXPECT_EQ(seen.sha256, HashOfFile(dump));
        // at() throws when the key is missing, so count() is asked first; an object without the
        // hash then fails the comparison as an empty string.
        EXPECT_EQ(seen.metadata.count("sha256") ? seen.metadata.at("sha256") : "", HashOfFile(dump));
        const s3test::SeenObject sidecar = server.Object(Key(name) + L".sha256");
        EXPECT_TRUE(sidecar.exists);
        // The sidecar is checked through the hash of the exact text expected: the dump's hash, two
        // spaces, the file name and a line feed.
        EXPECT_EQ(sidecar.sha256, HashOf(HashOfFile(dump) + "  " + base::WideToUtf8(name) + "\n"));
    }

    s3test::S3Server server;
    const std::wstring authority = work / L"центр.pem";
};

} // namespace

TEST_F(S3Copies, SmallAndMultipartDumpsArriveByteForByteProvenByReadingThemBack) {
    ASSERT_EQ(Run(WithBucket()), std::optional<DWORD>(0));
    const std::wstring name = TodayDumpName();
    // Requests are looked at before ExpectArrived makes its own enquiries about the object, so a
    // GET found here is the run's.
    EXPECT_TRUE(ReadBackOf(server.Requests(), name)) << "the proof reads the object back";
    ExpectArrived(name);
    EXPECT_TRUE(HasStarting(Log(), L" Копия выгрузки " + name + L" сделана и проверена чтением: " + Place(name) + L", "));

    // From here on the dump is padded. The second run makes it again under the same name, so the
    // arrival check that follows also shows that the small object was replaced.
    Controls(kLarge);
    ASSERT_EQ(Run(WithBucket("PartSize=5\r\n")), std::optional<DWORD>(0));
    // Guards the case itself: more than 10 MiB cannot fit into two parts of 5 MiB, so the third
    // part looked for below has to exist.
    ASSERT_GT(ReadFileBytes(archive + L"\\" + name).size(), 10u << 20);
    ExpectArrived(name);
    EXPECT_TRUE(AnyHas(server.Requests(), L"?partNumber=3&uploadId="));
    EXPECT_TRUE(server.UnfinishedUploads().empty());

    // /status tells tonight's copy.
    ASSERT_EQ(RunArguments(L"/status \"" + settings + L"\""), std::optional<DWORD>(0));
    EXPECT_TRUE(AnyHas(PrintedLines(), L"копии: Облако (")) << base::WideToUtf8(PrintedLines().empty() ? L"" : PrintedLines()[0]);
}

// With Proof=size the run must not fetch the object, and the journal must admit it. The bytes are
// still compared here, by the test's own look at the server.
TEST_F(S3Copies, ProofBySizeSaysSoInTheJournal) {
    ASSERT_EQ(Run(WithBucket("Proof=size\r\n")), std::optional<DWORD>(0));
    const std::wstring name = TodayDumpName();
    EXPECT_FALSE(ReadBackOf(server.Requests(), name));
    ExpectArrived(name);
    EXPECT_TRUE(Has(Log(), L" Копия выгрузки " + name + L" сделана: " + Place(name) + L", " +
                               std::to_wstring(ReadFileBytes(archive + L"\\" + name).size()) + L" байт, SHA-256 " +
                               base::Utf8ToWide(HashOfFile(archive + L"\\" + name)) +
                               L"; проверена по размеру и записанной контрольной сумме, без чтения: Proof=size"));
}

TEST_F(S3Copies, AWrongSecretKeyIsRefusedWithTheServersReasonAndCostsNoDump) {
    ASSERT_EQ(Run(WithBucket("", L"не тот ключ")), std::optional<DWORD>(17));
    const std::wstring name = TodayDumpName(), dump = archive + L"\\" + name;
    // The refusal comes from the access check made ahead of any upload, so the message names the
    // prefix 1c/База 1С/ and not a dump.
    EXPECT_TRUE(Has(Log(), L" Копия «Облако» не сделана: проверка доступа к хранилищу " + server.Endpoint() +
                               L": объект backups/1c/База 1С/ не прочитан: сервер отказал в доступе: неверный ключ "
                               L"доступа или подпись (SignatureDoesNotMatch, HTTP 403). Выгрузка " + dump +
                               L" осталась в папке архива; пропущенные копии сделает следующий запуск, которому "
                               L"хранилище будет доступно"))
        << Joined(Log());
    EXPECT_TRUE(Has(Log(), L" Резервное копирование не выполнено (код 17)"));
    // Code 17 speaks of the copy alone: the dump and its sidecar stay complete in the archive
    // folder.
    EXPECT_EQ(ReadFileBytes(dump + L".sha256"), HashOfFile(dump) + "  " + base::WideToUtf8(name) + "\n");
    EXPECT_FALSE(server.Object(Key(name)).exists);
    // The server's reason may be quoted, but the secret itself must not reach the journal.
    for (const std::wstring& line : Log()) EXPECT_EQ(line.find(L"не тот ключ"), std::wstring::npos);
}

TEST_F(S3Copies, AConnectionCutMidPartLeavesNoObjectAndNoUnfinishedUpload) {
    Controls(kLarge);
    server.CutPart(2, 3); // every try of the second part
    ASSERT_EQ(Run(WithBucket("PartSize=5\r\n")), std::optional<DWORD>(17));
    const std::wstring name = TodayDumpName();
    EXPECT_TRUE(HasStarting(Log(), L" Копия выгрузки " + name + L" (копия «Облако») не сделана: объект backups/" +
                                       Key(name) + L" не записан (часть 2): "));
    EXPECT_TRUE(AnyHas(Log(), L"прервал соединение"));
    EXPECT_FALSE(server.Object(Key(name)).exists);
    EXPECT_TRUE(server.UnfinishedUploads().empty());
    // An empty list of unfinished uploads would also be seen if none had ever begun; the DELETE
    // request shows that one was taken back.
    EXPECT_TRUE(AnyHas(server.Requests(), L"DELETE /backups/")) << "the upload was aborted";
    EXPECT_GT(ReadFileBytes(archive + L"\\" + name).size(), 10u << 20);
}

TEST_F(S3Copies, CheckArchiveReadsEveryObjectBackAndFindsOneChangedOnTheServer) {
    ASSERT_EQ(Run(WithBucket()), std::optional<DWORD>(0));
    const std::wstring check = L"/check-archive \"" + settings + L"\"";
    ASSERT_EQ(RunArguments(check), std::optional<DWORD>(0));
    // One night leaves one dump in the archive and one copy of it in the bucket, which makes the
    // 2.
    EXPECT_TRUE(Has(Log(), L" Итог проверки: база «База 1С»: проверено файлов 2, расхождений 0"));

    const std::wstring name = TodayDumpName();
    // Changes the object behind the tool's back, under the same key. The record of the copy still
    // holds the old hash, so only reading the object can reveal the change.
    server.Replace(Key(name), "подменённый объект");
    EXPECT_EQ(RunArguments(check), std::optional<DWORD>(19));
    EXPECT_TRUE(HasStarting(Log(), L" Копия " + Place(name) + L" не совпадает с записанной: прочитано "));
}

TEST_F(S3Copies, RetentionDeletesOnlyObjectsItRecorded) {
    MakeArchive();
    const std::wstring yesterday = DumpName(DaysAgo(1));
    // Placed before the first run, which copies it as a missed one. That makes it an object the
    // tool has recorded, the kind retention may delete later.
    WriteFileUtf8(archive + L"\\" + yesterday, "вчерашняя выгрузка");
    ASSERT_EQ(Run(WithBucket("Keep=5\r\n")), std::optional<DWORD>(0));
    ASSERT_TRUE(server.Object(Key(yesterday)).exists);
    // Two of the keys look just like dumps and are older than yesterday's, so choosing by name or
    // age would delete them first. The third does not look like a dump at all.
    const std::vector<std::wstring> planted{Key(DumpName(DaysAgo(3))), Key(DumpName(DaysAgo(2))), Key(L"заметки.txt")};
    for (const auto& key : planted) server.Replace(key, "чужой объект");

    // Room for one copy: today's stays, and yesterday's goes together with its sidecar.
    ASSERT_EQ(Run(WithBucket("Keep=1\r\n")), std::optional<DWORD>(0));
    EXPECT_FALSE(server.Object(Key(yesterday)).exists);
    EXPECT_FALSE(server.Object(Key(yesterday) + L".sha256").exists);
    EXPECT_TRUE(Has(Log(), L" Удалена старая копия " + Place(yesterday)));
    EXPECT_TRUE(server.Object(Key(TodayDumpName())).exists);
    for (const auto& key : planted) {
        const s3test::SeenObject seen = server.Object(key);
        EXPECT_TRUE(seen.exists) << base::WideToUtf8(key);
        // Existence is not enough: the hash shows that the planted objects were not overwritten
        // either.
        EXPECT_EQ(seen.sha256, HashOf("чужой объект")) << base::WideToUtf8(key);
    }
    EXPECT_TRUE(PathExists(archive + L"\\" + yesterday)) << "a copy's Keep removed a local dump";
}

TEST_F(S3Copies, AnUnreachableEndpointCostsNoDumpAndTheNextNightCatchesUp) {
    MakeArchive();
    const std::wstring yesterday = DumpName(DaysAgo(1));
    WriteFileUtf8(archive + L"\\" + yesterday, "вчерашняя выгрузка");
    // Nothing is expected to listen on port 1, so the connection itself fails, before certificates
    // or keys play a part.
    ASSERT_EQ(Run(WithBucket("", s3test::kSecretKey, L"https://localhost:1")), std::optional<DWORD>(17));
    const std::wstring today = TodayDumpName();
    EXPECT_TRUE(PathExists(archive + L"\\" + today));
    EXPECT_TRUE(HasStarting(Log(), L" Копия «Облако» не сделана: проверка доступа к хранилищу https://localhost:1: "
                                   L"объект backups/1c/База 1С/ не прочитан: не удалось подключиться к серверу хранилища"))
        << Joined(Log());

    // The same settings with a working endpoint: this run owes yesterday's copy as well as
    // today's.
    ASSERT_EQ(Run(WithBucket()), std::optional<DWORD>(0));
    ExpectArrived(yesterday);
    ExpectArrived(today);
    const std::vector<std::wstring> log = Log();
    const size_t missed = IndexOf(log, L" Пропущенная копия выгрузки " + yesterday + L" сделана");
    // IndexOf returns log.size() for a line not found, so this proves the line is there before the
    // order is judged: the older debt is paid first, then today's dump.
    EXPECT_LT(missed, log.size());
    EXPECT_LT(missed, IndexOf(log, L" Копия выгрузки " + today + L" сделана"));
}

TEST_F(S3Copies, ANonHttpsEndpointIsASettingsFault) {
    EXPECT_EQ(Run(WithBucket("", s3test::kSecretKey, L"http://localhost:" + std::to_wstring(server.PlainPort()))),
              std::optional<DWORD>(2));
    // The journal may be in the archive folder or beside the settings, depending on how far the
    // run got before it refused; the test reads the one that exists.
    const std::wstring inArchive = archive + L"\\bdadmin81-backup.log";
    EXPECT_TRUE(AnyHas(PathExists(inArchive) ? Log() : Log(work / L"bdadmin81-backup.log"),
                       L"Endpoint должен быть адресом вида https://"));
    EXPECT_TRUE(Record().finished.empty()) << "no client ran";
}
