// The content-pack update that no screen starts: the version file's checks, the archive's digest,
// the unpacking into the writable directory (names that would leave it skipped) and the state file.
#include <tinyxml2.h>

#include <cstdio>
#include <fstream>

#include "BaseTestEnv.h"
#include "Constants.h"
#include "MsgBox.h"
#include "UtilHttp.h"
#include "UtilZip.h"
#include "network/FakeDownloadBackend.h"
#include "scene/Scene.h"

namespace {

// Works out the CRC-32 that zip entries carry, bit by bit and without a table. The subtraction
// turns the low bit into a mask of all ones or all zeros, so the polynomial is applied only when
// that bit is set. Empty input gives 0, which is what the folder entries get.
uint32_t crcOf(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Zip numbers are little-endian: 0x1234 is written as 34 12. Bits above the lowest 16 are dropped,
// so names and entry counts must stay below 65536.
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A zip archive of stored entries (name, content).
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& files) {
    // The two halves grow side by side: body takes each entry's header and content, directory
    // takes the matching record. They are joined only at the end, when their sizes are known.
    std::string body, directory;
    for (const auto& [name, content] : files) {
        // Must be read before the header is added, as the directory record has to point at the
        // start of this entry. It also counts from the start of the archive, because body comes
        // first in it.
        const uint32_t offset = static_cast<uint32_t>(body.size());
        const uint32_t crc = crcOf(content);
        // Written low byte first, this signature becomes the bytes 50 4B 03 04, the "PK" at the
        // head of an archive.
        put32(body, 0x04034b50);
        put16(body, 20);
        put16(body, 0);
        // Method 0 means stored. The content goes in unchanged, which is why the compressed and
        // the plain size below are the same number.
        put16(body, 0);
        put32(body, 0);
        put32(body, crc);
        put32(body, static_cast<uint32_t>(content.size()));
        put32(body, static_cast<uint32_t>(content.size()));
        put16(body, static_cast<uint32_t>(name.size()));
        put16(body, 0);
        // The content may follow the name directly because the length of the extra field was
        // written as 0.
        body += name + content;
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        // Checksum and sizes repeat those of the entry's own header and have to agree with them.
        put32(directory, crc);
        put32(directory, static_cast<uint32_t>(content.size()));
        put32(directory, static_cast<uint32_t>(content.size()));
        put16(directory, static_cast<uint32_t>(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    std::string zip = body + directory;
    // The closing record, by which a reader finds the directory: it holds the entry count twice
    // (this disk and in total), the directory's size, and its offset, which equals the size of
    // body.
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, static_cast<uint32_t>(files.size()));
    put16(zip, static_cast<uint32_t>(files.size()));
    put32(zip, static_cast<uint32_t>(directory.size()));
    put32(zip, static_cast<uint32_t>(body.size()));
    put16(zip, 0);
    return zip;
}

// Gives a view into the string and not a copy, so the string has to outlive the use of the
// pointer.
const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

std::string sha256Of(const std::string& s) {
    return util_sha256Hex(bytesOf(s), s.size());
}

// Looks at the direct children of the current scene and returns the first box. A test that expects
// a second box has to remove the earlier one first, or it would read the old text.
MsgBox* findBox() {
    if (!GlobalVar::curScene) return nullptr;
    for (eng::Node* child : GlobalVar::curScene->getChildren())
        if (auto* box = dynamic_cast<MsgBox*>(child)) return box;
    return nullptr;
}

// A file that cannot be opened reads as an empty string. The tests take "" to mean that nothing
// was written, which works because the entries they look for have content.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ZipReading, EntriesAreCheckedAndNamesMustStayInTheirFolder) {
    const std::string zip = makeZip({{"a.txt", "alpha"}, {"sub/", ""}, {"sub/b.png", "beta"}});
    std::vector<ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(util_readZip(bytesOf(zip), zip.size(), &entries, &error)) << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_EQ(std::string(entries[2].bytes.begin(), entries[2].bytes.end()), "beta");

    std::string damaged = zip;
    // Entries are stored uncompressed, so the text can be found and changed in place. The length
    // stays the same, which leaves the offsets valid and the checksum as the only mismatch.
    damaged[damaged.find("alpha")] = 'A';
    EXPECT_FALSE(util_readZip(bytesOf(damaged), damaged.size(), &entries, &error));
    EXPECT_EQ(error, "an entry does not match its checksum");
    // The vector still held the three entries of the first reading, so being empty shows that a
    // failed call clears it.
    EXPECT_TRUE(entries.empty()) << "nothing is handed back in part";
    const std::string notZip = "PK but not really an archive at all";
    EXPECT_FALSE(util_readZip(bytesOf(notZip), notZip.size(), &entries, &error));

    // The rule is stricter than staying inside the folder: "a//b" and "./a" would not leave it and
    // are refused all the same. A trailing slash is accepted because it marks a folder entry.
    const std::pair<const char*, bool> names[] = {
        {"a.png", true},      {"fonts/big.fnt", true}, {"dir/", true},      {"../up.png", false},
        {"a/../../b", false}, {"/etc/passwd", false},  {"a\\b.png", false}, {"C:x.png", false},
        {"a//b", false},      {"./a", false},          {"", false},         {"..", false},
    };
    for (const auto& [name, safe] : names) EXPECT_EQ(util_isSafeEntryName(name), safe) << name;
}

// Runs each test on a launched app whose installed "emo" pack counts as version 3. A test feeds a
// version file to parse(), runs frames so that the download can arrive, then looks at done, the
// files on disk, the state file and the message box.
class ContentPackTest : public BaseTest {
  protected:
    void SetUp() override {
        BaseTest::SetUp();
        launch();
        frames(1);
        // The validated flag and the server's version text belong to the whole process, so what an
        // earlier test left there would otherwise decide this one. They are cleared again in
        // TearDown.
        util_setResConfigValidated(false);
        util_serverVersionText().clear();
    }
    void TearDown() override {
        util_setResConfigValidated(false);
        util_serverVersionText().clear();
        BaseTest::TearDown();
    }
    // _parseJson over a version file, the installed version 3 of "emo".
    void parse(const std::string& versionFile) {
        // The completion callback only counts, so a test can tell a finished update from one that
        // stopped with an error.
        _parseJson(
            bytesOf(versionFile), versionFile.size(), "emo", 3, kPackUrl, [this] { ++done; }, nullptr);
    }
    std::string stateOf(const std::string& pack) {
        tinyxml2::XMLDocument doc;
        if (doc.LoadFile((dir.path + "downloadState.xml").c_str()) != tinyxml2::XML_SUCCESS) return "<none>";
        tinyxml2::XMLElement* root = doc.FirstChildElement("downloadState");
        tinyxml2::XMLElement* entry = root ? root->FirstChildElement(("verContent" + pack).c_str()) : nullptr;
        return entry && entry->GetText() ? entry->GetText() : "<none>";
    }
    static constexpr const char* kPackUrl = "http://content.test/android/@2x/emo.zip";
    int done = 0;
};

TEST_F(ContentPackTest, ANewerPackThatMatchesItsDigestIsUnpackedInsideTheWritableFolder) {
    eng::network::FakeDownloadBackend fake;
    const std::string outside = dir.path + "../outside.txt";
    // A file left by an earlier run would look like an entry that escaped, so it is removed before
    // the test as well as after it.
    std::remove(outside.c_str());
    // The entry that climbs out stands before emo.plist. Finding the plist on disk shows that the
    // bad name is skipped and the rest is still unpacked.
    const std::string zip =
        makeZip({{"emo/", ""}, {"emo/smile.png", "SMILE"}, {"../outside.txt", "x"}, {"emo.plist", "P"}});
    fake.respond(kPackUrl, zip);
    // Version 7 is above the installed 3, and the digest covers the whole archive. The blanks are
    // deliberate, as the stored text is expected without them.
    parse("{ \"emo\": \"7\", \"emo_sha256\": \"" + sha256Of(zip) + "\", \"base\": \"2\" }");
    EXPECT_EQ(util_serverVersionText().find(' '), std::string::npos) << "kept without white space";
    frames(3);
    ASSERT_EQ(fake.getRequests().size(), 1u);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(readFile(dir.path + "emo/smile.png"), "SMILE");
    EXPECT_EQ(readFile(dir.path + "emo.plist"), "P");
    EXPECT_EQ(readFile(outside), "") << "an entry left the writable folder";
    std::remove(outside.c_str());
    EXPECT_TRUE(eng::LogCapture::contains("would leave its folder"));
    EXPECT_EQ(stateOf("emo"), "7");
    // The search text has no blanks although the file had one after the colon, so it matches only
    // the stripped form.
    EXPECT_NE(util_serverVersionText().find("\"emo\":\"7\""), std::string::npos) << util_serverVersionText();
    EXPECT_EQ(findBox(), nullptr);
}

TEST_F(ContentPackTest, AnArchiveThatCannotBeCheckedIsNeverUnpacked) {
    eng::network::FakeDownloadBackend fake;
    const std::string zip = makeZip({{"smile.png", "SMILE"}});
    fake.respond(kPackUrl, zip);

    // No digest published: not even fetched; the installed pack stays in use.
    parse("{\"emo\":\"7\"}");
    frames(3);
    EXPECT_TRUE(fake.getRequests().empty());
    // The completion still runs when the pack is passed over, so whoever waits for the update can
    // go on.
    EXPECT_EQ(done, 1);

    // A digest that does not match: nothing written, the error box, no completion.
    parse("{\"emo\":\"7\",\"emo_sha256\":\"" + sha256Of("something else") + "\"}");
    frames(3);
    EXPECT_EQ(fake.getRequests().size(), 1u);
    // Still the 1 from the first part: a failed digest must not count as completion. The single
    // request above belongs to this part alone.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(readFile(dir.path + "smile.png"), "");
    EXPECT_EQ(stateOf("emo"), "<none>");
    ASSERT_NE(findBox(), nullptr);
    EXPECT_NE(findBox()->getText().find("checksum"), std::string::npos) << findBox()->getText();
}

TEST_F(ContentPackTest, APackNotNewerOrAFileThatDoesNotParseFetchesNothing) {
    eng::network::FakeDownloadBackend fake;
    // The version equals the installed one, and equal is not newer. The digest has the 64 digits
    // of a SHA-256, so its form is not what stops the download.
    parse("{\"emo\":\"3\",\"emo_sha256\":\"" + std::string(64, 'a') + "\"}");
    frames(2);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(fake.getRequests().empty());
    EXPECT_EQ(util_serverVersionText(), "{\"emo\":\"3\",\"emo_sha256\":\"" + std::string(64, 'a') + "\"}");

    parse("{not json");
    frames(2);
    // Unchanged from the first part, so a file that does not parse ends without the completion
    // callback. The text kept from the previous file is dropped as well.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(util_serverVersionText().empty());
    ASSERT_NE(findBox(), nullptr);
    EXPECT_EQ(findBox()->getText(), util_getText("errParseJSON"));
}

TEST_F(ContentPackTest, AnArchiveThatDoesNotOpenShowsTheUnzipError) {
    const std::string junk = "not an archive";
    // Calls the unpacking step directly, past the digest check, to reach the failure of the
    // archive itself. Version 9 must not be recorded afterwards, or the pack would count as
    // installed.
    EXPECT_FALSE(_util_download_handler(
        bytesOf(junk), junk.size(), [this] { ++done; }, dir.path, "9", "emo"));
    EXPECT_EQ(done, 0);
    ASSERT_NE(findBox(), nullptr);
    EXPECT_NE(findBox()->getText().find(" unzip errored!"), std::string::npos) << findBox()->getText();
    EXPECT_EQ(stateOf("emo"), "<none>");
}

TEST_F(ContentPackTest, AVersionFileWithANewerPackShowsTheNoticeWhoseAnswerEmptiesTheScreen) {
    int closes = 0;
    AppHooks::get().closeConnection = [&] { ++closes; };
    const std::string same = "{\"base\":\"2\",\"cardgame\":\"5\",\"emo\":\"3\"}";
    // Stands for the version file already known. The files below are held against it.
    util_serverVersionText() = same;
    __utilValidateResConfig(bytesOf(same), same.size());
    EXPECT_TRUE(util_isResConfigValidated());
    EXPECT_EQ(findBox(), nullptr) << "the same file again needs no notice";
    // The flag is lowered before each further call, so finding it raised afterwards is the work of
    // that call.
    util_setResConfigValidated(false);
    // "base" goes down from 2 to 1, the other two packs stay the same, and "news" is an extra key
    // whose value is not a number. None of these counts as a newer pack.
    const std::string older = "{\"base\":\"1\",\"cardgame\":\"5\",\"emo\":\"3\",\"news\":\"x\"}";
    __utilValidateResConfig(bytesOf(older), older.size());
    EXPECT_TRUE(util_isResConfigValidated());
    EXPECT_EQ(findBox(), nullptr) << "a different file with no newer pack needs no notice";

    util_setResConfigValidated(false);
    const std::string broken = "{\"base\":";
    __utilValidateResConfig(bytesOf(broken), broken.size());
    EXPECT_TRUE(util_isResConfigValidated()) << "a file that does not parse still counts as validated";
    ASSERT_NE(findBox(), nullptr);
    EXPECT_EQ(findBox()->getText(), util_getText("errParseJSON"));
    // Takes the parse error away, so that the next findBox() cannot return it in place of the
    // notice.
    findBox()->removeFromParent();

    util_setResConfigValidated(false);
    // Only "cardgame" rises, from 5 to 6, so one newer pack is enough for the notice.
    const std::string newer = "{\"base\":\"2\",\"cardgame\":\"6\",\"emo\":\"3\"}";
    __utilValidateResConfig(bytesOf(newer), newer.size());
    EXPECT_TRUE(util_isResConfigValidated());
    MsgBox* box = findBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), util_getText("gameDataError"));
    EXPECT_FALSE(box->closeOnOutsideTouch);
    // Answers through the callback instead of a tap. The frame after it lets the director change
    // scenes, and the box should not be used from then on.
    box->onAnswer(true);
    frames(1);
    EXPECT_EQ(closes, 1);
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(running->getChildren().empty()) << "an empty scene replaces the screen";
}
