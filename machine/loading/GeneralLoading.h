#pragma once

#include "core/loading/ILoading.h"

namespace engine {
class ProgressTimer;
}

// The loading scene of an ordinary venue: preloads the venue's art, music and sounds while the entry
// request runs, and starts the venue's machine once both are in, whichever comes second.
class GeneralLoading : public ILoading {
public:
    static GeneralLoading* create();

    // The entry request, owned by this scene; its reply comes to onNetworkFinished.
    virtual void sendRequest();
    virtual void onNetworkFinished(int status, void* data);

    bool init() override;
    void loadInit() override;
    void loadLeft() override;
    void updateBar() override;
    void loadEnded() override;

    engine::ProgressTimer* getProgressBar() const { return progressBar; }

protected:
    GeneralLoading() = default;

    engine::ProgressTimer* progressBar = nullptr;  // a child

private:
    void addLoadingArt();
    void addFeedbackButton();
};
