/*
 * Connects command texts to their handlers and checks a request before its handler runs.
 * findCommand picks a row from the table, and dispatch uses that row's body form to decide which
 * checks apply, then calls the row's handler. The handler decodes its own request record; dispatch
 * looks only at the body's size and the already parsed header. Separately, describeRecord decodes
 * a body again to give the journal a readable line, using the record kind it is passed.
 */
#include "testserver/Commands.h"

#include "testserver/CommandHandlers.h"

namespace testserver {
namespace {

using namespace commands;

// The form column drives the checks in dispatch, so a wrong form either refuses good requests or
// skips the account check. Rows without a header reach their handler with no account looked up.
// The record column is not read by dispatch; keep it in step with the type the handler decodes, or
// describeRecord will show the wrong fields. Texts are compared whole, including the leading slash
// some of them have.
const std::vector<CommandRow> kCommands = {
    {"version", BodyForm::Json, RecordKind::None, &version},
    {"hello", BodyForm::None, RecordKind::None, &hello},
    {"login", BodyForm::HeaderRecord, RecordKind::Logon, &login},
    {"register", BodyForm::HeaderRecord, RecordKind::Register, &registerAccount},
    {"friends", BodyForm::HeaderRecord, RecordKind::Friends, &friends},
    {"share", BodyForm::HeaderRecord, RecordKind::Simple, &share},
    {"codegift", BodyForm::HeaderRecord, RecordKind::Simple, &codeGift},
    {"iap", BodyForm::HeaderRecord, RecordKind::Buy, &iap},
    {"feedback", BodyForm::HeaderRecord, RecordKind::Simple, &feedback},
    {"world/entry", BodyForm::HeaderOnly, RecordKind::None, &worldEntry},
    {"world/refresh", BodyForm::Empty, RecordKind::None, &worldRefresh},
    {"world/bonus", BodyForm::HeaderOnly, RecordKind::None, &worldBonus},
    {"game/entry", BodyForm::HeaderRecord, RecordKind::Simple, &gameEntry},
    {"game/refresh", BodyForm::SceneId, RecordKind::None, &gameRefresh},
    {"game/spin", BodyForm::HeaderRecord, RecordKind::Simple, &gameSpin},
    {"game/ninja", BodyForm::HeaderRecord, RecordKind::Simple, &gameNinja},
    {"bonus/enter", BodyForm::HeaderRecord, RecordKind::Simple, &bonusEnter},
    {"bonus/click", BodyForm::HeaderRecord, RecordKind::Simple, &bonusClick},
    {"confirm", BodyForm::HeaderRecord, RecordKind::Simple, &confirm},
    {"mini/card", BodyForm::HeaderRecord, RecordKind::Simple, &scratchCard},
    {"/slots_machine_ask/1.0", BodyForm::HeaderRecord, RecordKind::Simple, &slotMachineAsk},
    {"/slots_machine_play/1.0", BodyForm::HeaderRecord, RecordKind::Simple, &slotMachinePlay},
    {"onlinebonus", BodyForm::HeaderRecord, RecordKind::Simple, &onlineBonus},
    {"mission/change", BodyForm::HeaderRecord, RecordKind::Simple, &missionChange},
    {"mission/take", BodyForm::HeaderRecord, RecordKind::Simple, &missionTake},
    {"mail/take", BodyForm::HeaderRecord, RecordKind::Simple, &mailTake},
    {"champ/enter", BodyForm::HeaderRecord, RecordKind::Simple, &champEnter},
    {"champ/info", BodyForm::HeaderRecord, RecordKind::Simple, &champInfo},
    {"champ/refresh", BodyForm::HeaderRecord, RecordKind::Simple, &champRefresh},
    {"champ/result", BodyForm::HeaderRecord, RecordKind::Simple, &champResult},
    {"champ/select", BodyForm::HeaderOnly, RecordKind::None, &champSelect},
    {"champ/spin", BodyForm::HeaderRecord, RecordKind::Simple, &champSpin},
    {"champ/take", BodyForm::HeaderRecord, RecordKind::Simple, &champTake},
};

std::string flag(bool b) { return b ? "true" : "false"; }

std::string describeSimple(const dao::SimpleRequest& r) {
    return "sceneID=" + std::to_string(r.sceneID) + " msg=" + r.msg + " inum1=" + std::to_string(r.inum1) +
           " inum2=" + std::to_string(r.inum2) + " inum3=" + std::to_string(r.inum3) +
           " dnum1=" + std::to_string(r.dnum1) + " dnum2=" + std::to_string(r.dnum2);
}

std::string describeLogon(const dao::LogonRequest& r) {
    return "uuid=" + r.uuid + " country=" + r.country + " language=" + r.language;
}

std::string describeRegister(const dao::RegisterRequest& r) {
    return "bindType=" + std::to_string(r.bindType) + " bindID=" + r.bindID + " bindName=" + r.bindName +
           " newCreate=" + flag(r.newCreate) + " newUUID=" + r.newUUID + " country=" + r.country +
           " luaguage=" + r.luaguage;
}

std::string describeFriends(const dao::TakeFriendsRequest& r) {
    return "takeFacebook=" + flag(r.takeFacebook) + " fbJsonData=" + r.fbJsonData +
           " takeGooglePlus=" + flag(r.takeGooglePlus) + " gpJsonData=" + r.gpJsonData;
}

std::string describeBuy(const dao::BuyRequest& r) { return "purchase=" + r.purchase + " signature=" + r.signature; }

// Decodes into a fresh T and passes it on only on success, so a half-read record is not described.
// A 30-byte body is shorter than the header and gives "(no record)", whereas RecordKind::None
// gives an empty text.
template <class T, class F>
std::string describeAs(const std::string& body, F describe) {
    T record;
    return decodeAfterHeader(body, record) ? describe(record) : std::string("(no record)");
}

}  // namespace

// Stands between two unnamed namespaces because Commands.h declares it for other callers.
bool carriesHeader(BodyForm form) { return form == BodyForm::HeaderOnly || form == BodyForm::HeaderRecord; }

namespace {

// Compares sizes only; the content is left to the decoder. With the 48-byte header, a body of
// exactly 48 bytes fits HeaderOnly but not HeaderRecord, which needs at least 49.
bool formMatches(BodyForm form, const std::string& body) {
    switch (form) {
        case BodyForm::HeaderOnly:
            return body.size() == RequestHeader::kSize;
        case BodyForm::HeaderRecord:
            return body.size() > RequestHeader::kSize;
        case BodyForm::SceneId:
            return body.size() == 4;
        case BodyForm::Empty:
            return body.empty();
        case BodyForm::Json:
        case BodyForm::None:
            // Both forms accept a body of any size, even None, so their handlers cannot assume it
            // is empty.
            return true;
    }
    // Reached only by a value outside the enumerators, which is refused.
    return false;
}

}  // namespace

// The order of the checks decides which status a request with several problems gets: form, header,
// app version, account, then token.
Reply dispatch(GameState& state, const CommandRow& row, Request& request) {
    if (!formMatches(row.form, request.body)) return badRequest();
    if (carriesHeader(row.form)) {
        // The header was parsed before this call; a missing one, or a serial of 0 or less, ends in
        // 400.
        if (!request.header || request.header->serial < 1) return badRequest();
        // Tested before the account, so an outdated app gets 810 even if its uid is unknown or its
        // token is old.
        if (request.header->appVersion < request.version.minimumAppVersion) return Reply{810, {}};
        // login skips both lookups, so its handler cannot count on request.account being set here.
        // register is not exempt: it needs an existing account and that account's current token.
        if (row.command != "login") {
            request.account = state.find(request.header->uid);
            // Must return before the token comparison, which dereferences the account.
            if (request.account == nullptr) return Reply{824, {}};
            if (request.account->token != request.header->token) return Reply{823, {}};
        }
    }
    return row.handler(state, request);
}

// Scans in table order for an exact match. The pointer refers to the constant static table, so
// callers may keep it while the program runs.
const CommandRow* findCommand(std::string_view command) {
    for (const auto& row : kCommands) {
        if (row.command == command) return &row;
    }
    return nullptr;
}

const std::vector<CommandRow>& commandTable() { return kCommands; }

// Works from the raw body, independently of dispatch and the handler, so it can also describe a
// request that was refused.
std::string describeRecord(RecordKind kind, const std::string& body) {
    switch (kind) {
        case RecordKind::None:
            return {};
        case RecordKind::Simple:
            return describeAs<dao::SimpleRequest>(body, describeSimple);
        case RecordKind::Logon:
            return describeAs<dao::LogonRequest>(body, describeLogon);
        case RecordKind::Register:
            return describeAs<dao::RegisterRequest>(body, describeRegister);
        case RecordKind::Friends:
            return describeAs<dao::TakeFriendsRequest>(body, describeFriends);
        case RecordKind::Buy:
            return describeAs<dao::BuyRequest>(body, describeBuy);
    }
    return {};
}

}  // namespace testserver
