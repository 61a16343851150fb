#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/MessageFactory.h"
#include "net/dao/lumenvale_types.h"
#include "testserver/ContentStore.h"
#include "testserver/GameState.h"
#include "testserver/RequestHeader.h"
#include "testserver/Scenario.h"

namespace testserver {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

// How a command's body is framed.
enum class BodyForm {
    Json,          // "version": JSON text, no header
    None,          // "hello": the probe, no body
    HeaderOnly,    // the 48-byte header alone
    HeaderRecord,  // the header, then a request record
    SceneId,       // "game/refresh": the 4-byte little-endian scene id alone
    Empty,         // "world/refresh": no body
};

// The request record a command carries after its header.
enum class RecordKind { None, Simple, Logon, Register, Friends, Buy };

// The record after the 48-byte header of a body. False when the body is shorter or it does not decode.
template <class T>
bool decodeAfterHeader(const std::string& body, T& out) {
    if (body.size() < RequestHeader::kSize) return false;
    std::vector<std::uint8_t> bytes(body.begin() + RequestHeader::kSize, body.end());
    return MessageFactory::decode(out, bytes, 0) >= 0;
}

// One request, read and checked, as a command handler sees it.
struct Request {
    std::string command;
    std::string body;
    std::optional<RequestHeader> header;
    Account* account = nullptr;  // the header's account, checked; null for commands without one
    std::optional<ScenarioRule> rule;
    Scenario* scenario = nullptr;  // for the rules that outlive one try (the next bonus round)
    std::string root;
    const ContentStore* content = nullptr;
    VersionOptions version;

    template <class T>
    bool record(T& out) const {
        return decodeAfterHeader(body, out);
    }
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
};

template <class T>
Reply encoded(const T& record) {
    std::vector<std::uint8_t> bytes;
    MessageFactory::encode(record, bytes, 0);
    return Reply{200, std::string(bytes.begin(), bytes.end())};
}

// A reply for a request the server cannot take (a record that does not decode, an unknown venue).
inline Reply badRequest() { return Reply{400, {}}; }

using Handler = Reply (*)(GameState&, Request&);

struct CommandRow {
    std::string_view command;
    BodyForm form;
    RecordKind record;
    Handler handler;
};

bool carriesHeader(BodyForm form);

// Checks the body's form and, for commands with a header, its account and session, then runs the
// command. A session token that is not the account's latest gets 823, an unknown account 824, an app
// older than the scenario's minimum 810, a body of the wrong form 400.
Reply dispatch(GameState& state, const CommandRow& row, Request& request);

// The row of a command text, or null.
const CommandRow* findCommand(std::string_view command);
const std::vector<CommandRow>& commandTable();
// The request record as a short text for the journal: "sceneID=5 msg=END inum1=0 ...".
std::string describeRecord(RecordKind kind, const std::string& body);

}  // namespace testserver
