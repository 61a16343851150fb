#pragma once

// A small libcurl client for the test server's tests: real requests on loopback only, and the
// framing and decoding a client does, written out plainly.

#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/MessageFactory.h"
#include "net/dao/lumenvale_types.h"
#include "testserver/RequestHeader.h"

namespace wire {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

struct Result {
    CURLcode code = CURLE_FAILED_INIT;
    long status = 0;
    std::string body;
};

struct Options {
    std::string method = "POST";  // "POST", "HEAD" or "GET"
    std::string caFile;           // trusted authority for https; empty: the system's default
    long timeoutSeconds = 20;
};

// One transfer. Refuses (CURLE_URL_MALFORMAT) any URL that is not on 127.0.0.1.
Result send(const std::string& url, const std::string& body, const Options& options = {});

template <class T>
std::string encode(const T& record) {
    std::vector<std::uint8_t> bytes;
    MessageFactory::encode(record, bytes, 0);
    return {bytes.begin(), bytes.end()};
}

// Header + record, as the client frames a command.
template <class T>
std::string frame(const testserver::RequestHeader& header, const T& record) {
    return header.bytes() + encode(record);
}

template <class T>
bool decode(const std::string& body, T& out) {
    std::vector<std::uint8_t> bytes(body.begin(), body.end());
    return MessageFactory::decode(out, bytes, 0) >= 0;
}

dao::SimpleRequest simple(int sceneID, const std::string& msg = {}, int inum1 = 0, int inum2 = 0, int inum3 = 0,
                          double dnum1 = 0);

}  // namespace wire
