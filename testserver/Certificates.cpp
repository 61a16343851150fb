/*
 * Creates a short-lived certificate authority and a server certificate for local connections, and
 * keeps them as PEM files in a temporary folder that lives as long as the object. The constructor
 * makes the folder and then has both certificates built and written, leaving the result in ok_;
 * the destructor deletes the folder. The authority must be built first, because its name, key
 * identifier and private key go into the server certificate.
 */
#include "testserver/Certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace testserver {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// Counted from the moment of creation: 7 * 24 * 3600 = 604800 seconds.
constexpr long kValidSeconds = 7L * 24 * 3600;

KeyPtr makeKey() { return KeyPtr(EVP_EC_gen("P-256"), &EVP_PKEY_free); }

// The issuer must already carry its own subject key identifier when nid asks for an authority key
// identifier, which is copied from there.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) return false;
    bool added = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so ext is freed whether or not it was added.
    X509_EXTENSION_free(ext);
    return added;
}

struct CertSpec {
    const char* commonName;
    long serial;
    bool authority;
};

// A certificate for key, signed by issuerKey; issuer null means self-signed.
CertPtr makeCert(const CertSpec& wanted, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey) {
    CertPtr cert(X509_new(), &X509_free);
    if (!cert) return cert;
    X509* c = cert.get();
    // X.509 numbers versions from zero: 2 means version 3, which extensions require.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), wanted.serial);
    // Starting an hour back tolerates a client whose clock runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), kValidSeconds);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Lumen Vale test run"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(wanted.commonName), -1,
                               -1, 0);
    X509* signer = issuer != nullptr ? issuer : c;
    // The name is copied, so a self-signed certificate needs its subject filled in before this.
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    bool ok = true;
    if (wanted.authority) {
        ok = addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
             addExtension(c, signer, NID_subject_key_identifier, "hash");
    } else {
        ok = addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(c, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
             addExtension(c, signer, NID_ext_key_usage, "serverAuth") &&
             addExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
             addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (!ok || X509_sign(c, issuerKey, EVP_sha256()) == 0) cert.reset();
    return cert;
}

bool writePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    bool ok = cert != nullptr ? PEM_write_X509(f, cert) == 1
                              : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose runs first, so the file is closed even after a failed write, and an error while
    // flushing also counts as failure.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

Certificates::Certificates() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumenvale-certs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("test server: no folder for the run certificate");
        return;
    }
    // Set before make() so that the destructor also removes a half-written set.
    folder_ = pattern;
    ok_ = make();
    if (!ok_) std::fprintf(stderr, "test server: could not make the run certificate\n");
}

Certificates::~Certificates() {
    if (folder_.empty()) return;
    // With an error code, remove_all reports a file system failure without throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

bool Certificates::make() {
    KeyPtr caKey = makeKey();
    KeyPtr serverKey = makeKey();
    if (!caKey || !serverKey) return false;
    CertPtr ca = makeCert({"Lumen Vale test authority", 1, true}, caKey.get(), nullptr, caKey.get());
    if (!ca) return false;
    CertPtr server = makeCert({"127.0.0.1", 2, false}, serverKey.get(), ca.get(), caKey.get());
    if (!server) return false;
    // The authority's private key is not written; it is gone when this method returns.
    return writePem(caFile(), ca.get(), nullptr) && writePem(certFile(), server.get(), nullptr) &&
           writePem(keyFile(), nullptr, serverKey.get());
}

}  // namespace testserver
