#pragma once

#include <cstdint>
#include <string>

#include "net/IHandler.h"

class SceneDownloadFeedback;
class UIChangeFeedback;

// "feedback" on the background connection: a report as JSON text. Silent; the reply is never read and
// nobody is called back.
class FeedbackHandler : public net::IHandler {
public:
    static constexpr std::int32_t sceneDownloadType = 10;
    static constexpr std::int32_t uiChangeType = 11;

    // Every download report goes out, even while another one waits.
    static boost::shared_ptr<net::Protocol> send(const SceneDownloadFeedback& report);
    // A settings report is dropped while another one waits or runs.
    static boost::shared_ptr<net::Protocol> send(const UIChangeFeedback& report);

    FeedbackHandler(std::int32_t type, std::string json);
    void onRequest(const Request& p) override;
    void onResponse(const Request& p) override;

private:
    std::int32_t type_;
    std::string json_;
};
