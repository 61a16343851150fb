/*
 * Logs a device in by posting a logon record under a made-up 32-character token, and returns that
 * header with the uid the server answered.
 */
#include "ServerFixture.h"

testserver::RequestHeader Player::login(const std::string& uuid) {
    testserver::RequestHeader h;
    h.token = "token" + std::to_string(++tokens_) + std::string(32, '0');
    h.token.resize(32);
    h.appVersion = kAppVersion;
    wire::dao::LogonRequest request;
    request.__set_uuid(uuid);
    request.__set_country("NZ");
    request.__set_language("en");
    auto reply = call<wire::dao::LogonResponse>("login", h, request);
    h.uid = reply.uid;
    return h;
}
