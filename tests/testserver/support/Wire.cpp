/*
 * Performs one blocking libcurl transfer per call and builds plain request records for the tests.
 * A URL must pass the loopback check before a handle is created, and the handle lives only for
 * that call. Transport errors come back in the result's code, separate from the HTTP status.
 */
#include "Wire.h"

namespace wire {
namespace {

// Called once per received chunk, so it appends; returning less than the chunk's size would make
// libcurl abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The colon after the address is part of the prefix, so a port is required and a longer host name
// starting with the same digits is refused.
bool onLoopback(const std::string& url) {
    return url.rfind("http://127.0.0.1:", 0) == 0 || url.rfind("https://127.0.0.1:", 0) == 0;
}

}  // namespace

Result send(const std::string& url, const std::string& body, const Options& options) {
    Result result;
    if (!onLoopback(url)) {
        result.code = CURLE_URL_MALFORMAT;
        return result;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return result;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    if (options.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (options.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so body must outlive the transfer; the
        // explicit size lets binary records contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    result.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    return result;
}

dao::SimpleRequest simple(int sceneID, const std::string& msg, int inum1, int inum2, int inum3, double dnum1) {
    dao::SimpleRequest r;
    r.sceneID = sceneID;
    r.msg = msg;
    r.inum1 = inum1;
    r.inum2 = inum2;
    r.inum3 = inum3;
    r.dnum1 = dnum1;
    return r;
}

}  // namespace wire
