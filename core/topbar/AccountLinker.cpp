/*
 * Runs the linking of a game account as a chain of callbacks: social sign-in, a bind request, and
 * then either a closing message or a question. Agreeing to the question either stores the account
 * already linked there or registers a fresh one, and both end in a re-login. A refused request or
 * a declined question signs the player out of the social network. Replies are read from the shared
 * NetworkData::registerResponse, not from the callback arguments. The services must be filled in
 * before link is called.
 */
#include "core/topbar/AccountLinker.h"

#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/log/logx.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/GeneralUtils.h"
#include "net/NetworkData.h"
#include "net/handlers/HandlerSend.h"
#include "net/handlers/RegisterHandler.h"

AccountLinker::Services AccountLinker::services;
bool AccountLinker::linkPending = false;

namespace {
constexpr std::int32_t kBindFacebook = 0;
constexpr std::int32_t kBindGooglePlus = 1;
// Goes out as the uid together with a freshly generated uuid, and is stored beside it once the
// server accepts.
constexpr long kNewUid = -1;

std::int32_t bindType(bool facebook) { return facebook ? kBindFacebook : kBindGooglePlus; }

// The account of the network just signed in to.
AccountLinker::Identity signedIn(bool facebook) {
    const auto& identity = AccountLinker::services.identity;
    // Without an identity service both strings come back empty.
    return identity ? identity(facebook) : AccountLinker::Identity{};
}

// "register" for a new game account: the request carries the new identity, framed into the request
// only, so the account in memory stays as it is until the server has accepted the new one (a refused
// or lost reply leaves the player who they were). Retries frame it the same way.
class NewAccountRegisterHandler : public RegisterHandler {
public:
    NewAccountRegisterHandler(bool facebook, const AccountLinker::Identity& account, std::string newUuid)
        : RegisterHandler(bindType(facebook), true, account.id, account.name), uuid(std::move(newUuid)) {}

    void onRequest(const Request& p) override {
        // The swap lasts just for the base call, which has to finish reading both fields before it
        // returns.
        const std::string keptUuid = UserData::uuid;
        const long keptUid = UserData::uid;
        UserData::uuid = uuid;
        UserData::uid = kNewUid;
        RegisterHandler::onRequest(p);
        UserData::uuid = keptUuid;
        UserData::uid = keptUid;
    }

private:
    std::string uuid;
};
}  // namespace

std::string AccountLinker::switchText(const std::string& name, int level, double gold) {
    std::string text = "Do you want to switch to this account?\n";
    text += name;
    text += " Level: ";
    text += std::to_string(level);
    text += " Gold: ";
    text += TopPanel::balanceText(gold);
    return text;
}

void AccountLinker::link(bool facebook, std::function<void()> done) {
    // Both services are needed, since the bind request sends the id and name of the account signed
    // in to. When one is missing, done is not called.
    if (!services.logon || !services.identity) {
        logx::warn("no social sign-in to link the account with");
        return;
    }
    services.logon(facebook, [facebook, done] { sendBind(facebook, done); });
}

void AccountLinker::sendBind(bool facebook, std::function<void()> done) {
    // Read after the sign-in has succeeded, when the identity is available.
    const Identity account = signedIn(facebook);
    RegisterHandler::send(bindType(facebook), false, account.id, account.name,
                          [facebook, done](int, void*) { onBindReply(facebook, done); }, TopPanel::peekInstance());
}

void AccountLinker::onBindReply(bool facebook, const std::function<void()>& done) {
    const auto reply = NetworkData::registerResponse;
    logx::debug("bind %s", reply->succeed ? "succeed" : "failed");
    if (!reply->succeed) {
        logout(facebook);
        return;
    }
    // Tested before the success messages, because a successful reply may still need the player's
    // decision. In that case done is not called.
    if (reply->switchUser) {
        askSwitch(facebook, reply->newBindID);
        return;
    }
    if (!facebook) {
        GeneralDialogManager::showMessage("Your Google+ account has been linked successfully.", nullptr, nullptr);
    } else if (!reply->hasBind && !reply->newBindID) {
        GeneralDialogManager::showSuccess("For linking your Facebook account, you've received %s!", reply->bindBonus, 0,
                                          0, nullptr);
    } else {
        GeneralDialogManager::showMessage("You've already linked your Facebook account.", nullptr, nullptr);
    }
    if (done) done();
}

void AccountLinker::askSwitch(bool facebook, bool newAccount) {
    linkPending = true;
    const auto reply = NetworkData::registerResponse;
    const std::string text =
        newAccount ? std::string(newAccountText) : switchText(reply->targetName, reply->targetLevel, reply->targetGold);
    // Copied now, so that the answer does not depend on the shared response, which a later reply
    // can replace while the question is open.
    const std::string targetUuid = reply->targetUuid;
    const long targetUid = static_cast<long>(reply->targetUid);
    auto ok = [facebook, newAccount, targetUuid, targetUid](engine::Ref*) {
        // Cleared first, so that a close callback arriving after OK does nothing instead of
        // signing the player out.
        linkPending = false;
        if (newAccount) {
            sendNewAccount(facebook);
            return;
        }
        // Just the stored identity changes here; UserData is left alone and the re-login follows.
        LocalData::getInstance().saveUuid(targetUuid);
        LocalData::getInstance().saveUid(targetUid);
        reLogin(facebook);
    };
    auto close = [facebook](engine::Ref*) {
        if (!linkPending) return;
        linkPending = false;
        logout(facebook);
    };
    GeneralDialogManager::showConfirm(text, ok, close);
}

void AccountLinker::sendNewAccount(bool facebook) {
    // The same uuid goes into the request and the reply callback, so the identity saved is the one
    // the server accepted.
    const std::string uuid = GeneralUtils::generateUUID();
    net::sendNew<NewAccountRegisterHandler>([facebook, uuid](int, void*) { onNewAccountReply(facebook, uuid); },
                                            TopPanel::peekInstance(), facebook, signedIn(facebook), uuid);
}

void AccountLinker::onNewAccountReply(bool facebook, const std::string& uuid) {
    if (!NetworkData::registerResponse->succeed) {
        logx::warn("the server refused the new game account");
        logout(facebook);
        return;
    }
    // Memory and storage change together, before the re-login starts.
    UserData::uuid = uuid;
    UserData::uid = kNewUid;
    LocalData::getInstance().saveUuid(uuid);
    LocalData::getInstance().saveUid(kNewUid);
    reLogin(facebook);
}

void AccountLinker::logout(bool facebook) {
    if (services.logout) services.logout(facebook);
}

// The new account signs out of the other network.
void AccountLinker::reLogin(bool facebook) {
    // For Facebook this passes false, true: Facebook stays signed in and Google+ is signed out.
    if (services.reLogin) services.reLogin(!facebook, facebook);
}
