#pragma once

#include <chrono>
#include <thread>

#include "net/Connection.h"
#include "net/NetworkHelper.h"
#include "tests/net/support/EngineStep.h"

namespace lvtest {

// Both game connections pointed at a local server for one test. They are closed again at the end and
// their workers waited for.
class ServerLink {
public:
    explicit ServerLink(const std::string& root) {
        NetworkHelper::Impl->connect(root);
        NetworkHelper::BgClient->connect(root);
    }
    ~ServerLink() {
        NetworkHelper::Impl->close();
        NetworkHelper::BgClient->close();
        nettest::stepUntil([] { return NetworkHelper::Impl->runningWorkers() == 0 && NetworkHelper::BgClient->runningWorkers() == 0; });
        // What the closed connections still had queued for the engine thread is dropped with them.
        engine::Director::getInstance()->mainLoop();
    }
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;
};

}  // namespace lvtest
