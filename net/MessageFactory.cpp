#include "net/MessageFactory.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "net/dao/lumenvale_types.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

// Every record that is an element of a list or the value of a map in the schema.
constexpr std::size_t kLargestElement = std::max({
    sizeof(dao::ShopItem), sizeof(dao::FriendInfo), sizeof(dao::JackpotRespInfo),
    sizeof(dao::SpinResponse), sizeof(dao::SlotMachineInfo), sizeof(dao::ChampRoomProperty),
    sizeof(dao::ChampJoinUser), sizeof(dao::ChampHistoryItem), sizeof(dao::MissionNode),
    sizeof(dao::MissionStar), sizeof(dao::MissionTask), sizeof(dao::VipInfo),
    sizeof(dao::MailMessage), sizeof(dao::MailReward), sizeof(dao::SystemMessage),
    sizeof(dao::PublicMessage), sizeof(std::vector<std::int32_t>)});

// A forged element count may make the reader construct that many elements before it finds the
// body too short; keep that cost small.
static_assert(MessageFactory::kMaxContainerElements * kLargestElement <= 32u * 1024u * 1024u,
              "the container limit allows too large an allocation for a forged count");

thread_local std::string t_lastError;

}  // namespace

const std::string& MessageFactory::lastError() {
    return t_lastError;
}

std::size_t MessageFactory::checkedLength(std::size_t size, std::size_t pos) {
    if (pos > size) {
        throw std::out_of_range("position " + std::to_string(pos) + " past the end of " +
                                std::to_string(size) + " bytes");
    }
    if (size == pos) {
        // Not even the stop byte; thrift's buffer must not be given an empty range either.
        throw std::length_error("no bytes to decode at position " + std::to_string(pos));
    }
    if (size - pos > kMaxMessageBytes) {
        throw std::length_error(std::to_string(size - pos) + " bytes exceed the message limit of " +
                                std::to_string(kMaxMessageBytes));
    }
    return size - pos;
}

std::shared_ptr<apache::thrift::TConfiguration> MessageFactory::readConfiguration(std::size_t available) {
    // The message size is the body itself, so the reader's own checks of container headers
    // compare against what really arrived.
    auto configuration = std::make_shared<apache::thrift::TConfiguration>();
    configuration->setMaxMessageSize(static_cast<int>(available));
    configuration->setRecursionLimit(kMaxDepth);
    return configuration;
}

std::int32_t MessageFactory::boundedBy(std::int32_t limit, std::size_t available) {
    // Never 0, which thrift reads as "no limit"; bodies are never empty here.
    return static_cast<std::int32_t>(std::min(available, static_cast<std::size_t>(limit)));
}

void MessageFactory::setLastError(std::string text) {
    t_lastError = std::move(text);
}

void MessageFactory::fail(const char* operation, const std::exception* error) noexcept {
    try {
        setLastError(std::string(operation) + ": " + (error != nullptr ? error->what() : "unknown error"));
    } catch (...) {
        // Out of memory while describing the failure: the result still says it failed.
        t_lastError.clear();
    }
}
