/*
 * Checks the archives, package listing and certificates that the test server hands out, reading
 * the results back with independent code: minizip for archives, OpenSSL for certificates. The
 * fixture gives each archive test a scratch folder, PackageBuilder or ContentStore writes into it,
 * and readZip turns an archive into a map that the tests compare with what was put in. A null map
 * is a result of its own, which the truncated archive is expected to give. The certificate test
 * stands apart from the fixture, because Certificates owns its folder.
 */
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unzip.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "testserver/Certificates.h"
#include "testserver/ContentStore.h"
#include "testserver/PackageBuilder.h"

namespace {

namespace fs = std::filesystem;
using testserver::PackageBuilder;

// For a link entry the data holds the path the link points to. The mode carries the file type
// bits, so S_ISDIR and S_ISLNK work on it.
struct ZipEntry {
    std::string data;
    unsigned long mode = 0;
};

// Reads an archive back with minizip's reader: entry name -> contents and unix mode. Null when the
// archive does not open or an entry does not read.
std::unique_ptr<std::map<std::string, ZipEntry>> readZip(const std::string& path) {
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return nullptr;
    auto out = std::make_unique<std::map<std::string, ZipEntry>>();
    // The loop ends at the first result other than UNZ_OK, which includes minizip's end of list
    // code. If a name occurs twice, the later entry replaces the earlier one in the map.
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            unzClose(zip);
            return nullptr;
        }
        ZipEntry e;
        // Archives made with unix attributes keep the mode in the upper 16 bits: 0x41ED0000 gives
        // 0x41ED, which is octal 040755, a folder.
        e.mode = info.external_fa >> 16;
        char buffer[4096];
        int n = 0;
        // The read returns the number of bytes copied, 0 at the end of the entry and a negative
        // value on an error, so n still tells the two endings apart after the loop.
        while ((n = unzReadCurrentFile(zip, buffer, sizeof(buffer))) > 0)
            e.data.append(buffer, static_cast<std::size_t>(n));
        unzCloseCurrentFile(zip);
        if (n < 0) {
            unzClose(zip);
            return nullptr;
        }
        (*out)[name] = e;
    }
    unzClose(zip);
    return out;
}

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Tests of one process share the path in turn, as TearDown removes it after each.
        dir_ = fs::temp_directory_path() / ("lv-package-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(PackageTest, WrittenArchiveReadsBackWithItsRecordFoldersAndLinks) {
    PackageBuilder b;
    // The folder is given as "sound" but read back as "sound/", since zip marks a folder by the
    // trailing slash. The link's target is stored as the entry's contents.
    b.versionRecord("scene-5", "4").file("img/bg.png", "png").folder("sound").symlink("latest", "img/bg.png");
    ASSERT_TRUE(b.write(path("scene-5.zip")));
    auto entries = readZip(path("scene-5.zip"));
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->at("version.json").data,
              R"({"name":"scene-5","version":"4","forceUpdate":true,"hasUpdate":false,"url":[]})");
    EXPECT_EQ(entries->at("img/bg.png").data, "png");
    EXPECT_TRUE(S_ISDIR(entries->at("sound/").mode));
    EXPECT_TRUE(S_ISLNK(entries->at("latest").mode));
    EXPECT_EQ(entries->at("latest").data, "img/bg.png");
}

TEST_F(PackageTest, HostileArchivesCarryTheirFault) {
    using H = PackageBuilder::Hostile;
    struct Case {
        H kind;
        const char* what;
        // The checks capture nothing, so they convert to plain function pointers. They take a
        // pointer because null, the archive that could not be read, is a valid input: the
        // truncated case demands it, and the others test for it before looking inside.
        bool (*holds)(const std::map<std::string, ZipEntry>*);
    };
    const Case cases[] = {
        {H::DotDotEntry, "an entry named ../x", [](const auto* e) { return e != nullptr && e->count("../x") == 1; }},
        {H::AbsoluteName, "an absolute entry name",
         [](const auto* e) {
             return e != nullptr &&
                    std::any_of(e->begin(), e->end(), [](const auto& kv) { return kv.first.front() == '/'; });
         }},
        {H::SymlinkEntry, "a link entry and a file behind it",
         [](const auto* e) { return e != nullptr && S_ISLNK(e->at("link").mode) && e->count("link/x") == 1; }},
        {H::MissingVersionJson, "no version.json",
         [](const auto* e) { return e != nullptr && e->count("version.json") == 0 && !e->empty(); }},
        {H::Truncated, "an archive that does not open", [](const auto* e) { return e == nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes to the same path, so each archive takes the place of the one before.
        const std::string zip = path("hostile.zip");
        ASSERT_TRUE(PackageBuilder::writeHostile(c.kind, zip, "scene-3", "2"));
        auto entries = readZip(zip);
        EXPECT_TRUE(c.holds(entries.get()));
    }
}

TEST_F(PackageTest, ContentStoreOffersItsRecordsAndServesOnlyItsOwnFiles) {
    testserver::ContentStore store(path("content"));
    ASSERT_TRUE(store.addPackage({"scene-5", "4", true, false}, {{"a.png", "A"}}));
    ASSERT_TRUE(store.addPackage({"daily-1", "1", true, false}, {{"sale_bg.png", "S"}}));
    // This archive is put into the store's folder directly, without addPackage, so the store
    // learns of it only through the addRecord call below.
    ASSERT_TRUE(PackageBuilder::writeHostile(PackageBuilder::Hostile::DotDotEntry, path("content/scene-7.zip"),
                                             "scene-7", "1"));
    ASSERT_TRUE(store.addRecord({"scene-7", "1", false, true}));

    auto packages = store.packages();
    // The packages are expected in order of name, not of adding: daily-1 was added second but
    // comes first.
    ASSERT_EQ(packages.size(), 3u);
    EXPECT_EQ(packages[0].name, "daily-1");
    EXPECT_EQ(packages[1].name, "scene-5");
    EXPECT_EQ(packages[1].version, "4");
    EXPECT_TRUE(packages[1].forceUpdate);
    EXPECT_EQ(packages[2].name, "scene-7");
    EXPECT_FALSE(packages[2].forceUpdate);
    EXPECT_TRUE(packages[2].hasUpdate);

    auto zip = store.read("scene-5.zip");
    ASSERT_TRUE(zip.has_value());
    auto entries = readZip(path("content/scene-5.zip"));
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->at("a.png").data, "A");
    EXPECT_EQ(entries->count("version.json"), 1u);
    // These names step out of the folder, name the parent itself, reach into a subfolder, match no
    // file, or are empty. Each must give no value.
    for (const char* name : {"../PackageTest.cpp", "..", "sub/x.zip", "missing.zip", ""}) {
        EXPECT_FALSE(store.read(name).has_value()) << name;
    }
}

TEST(CertificatesTest, ServerCertificateChainsToTheRunAuthorityFor127001) {
    // Declared outside the block so that the path outlives certs, whose destructor runs at the
    // closing brace.
    std::string folder;
    {
        testserver::Certificates certs;
        ASSERT_TRUE(certs.ok());
        folder = certs.folder();
        auto load = [](const std::string& file) {
            FILE* f = std::fopen(file.c_str(), "r");
            X509* cert = f != nullptr ? PEM_read_X509(f, nullptr, nullptr, nullptr) : nullptr;
            if (f != nullptr) std::fclose(f);
            // A file that does not open or parse gives a null pointer, which the assertion below
            // catches before OpenSSL gets it.
            return std::unique_ptr<X509, decltype(&X509_free)>(cert, &X509_free);
        };
        auto ca = load(certs.caFile());
        auto server = load(certs.certFile());
        ASSERT_TRUE(ca && server);
        std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), &X509_STORE_free);
        // The store takes its own reference to the certificate, so ca still frees its own. The
        // run's authority is the only trusted certificate here.
        X509_STORE_add_cert(store.get(), ca.get());
        std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
        // No intermediate certificates are passed, so the chain must be completed from the store
        // alone.
        X509_STORE_CTX_init(ctx.get(), store.get(), server.get(), nullptr);
        EXPECT_EQ(X509_verify_cert(ctx.get()), 1) << X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get()));
        EXPECT_EQ(X509_check_ip_asc(server.get(), "127.0.0.1", 0), 1);
        EXPECT_EQ(X509_check_host(server.get(), "localhost", 0, 0, nullptr), 1);
        // A mismatch gives 0 and an internal error a negative value, so anything but 1 counts as
        // no match.
        EXPECT_NE(X509_check_host(server.get(), "example.com", 0, 0, nullptr), 1);
        EXPECT_TRUE(fs::exists(certs.keyFile()));
    }
    EXPECT_FALSE(fs::exists(folder));  // the run's folder goes with its owner
}

}  // namespace
