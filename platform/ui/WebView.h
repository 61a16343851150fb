#pragma once

#include <functional>
#include <string>

#include "platform/scene/Node.h"

namespace engine {

// A web page shown over the game. Headless there is no page: the view keeps its address and load
// state, and a load started with loadURL ends on the next frame step as the outcome says (finished by
// default), or when a test ends it with finishLoading / failLoading.
class WebView : public Node {
public:
    enum class State { Idle, Loading, Loaded, Failed };
    enum class Outcome { Finish, Fail, Pending };

    static WebView* create();

    // What loads started from now on do headless.
    static void setHeadlessOutcome(Outcome outcome);
    static Outcome getHeadlessOutcome();

    void loadURL(const std::string& url);
    void reload();
    void stopLoading();
    bool canGoBack() const { return history_.size() > 1; }
    void goBack();
    const std::string& getURL() const { return url_; }
    State getState() const { return state_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }

    // Asked before each load; false stops it.
    void setOnShouldStartLoading(std::function<bool(WebView*, const std::string&)> callback) {
        onShouldStart_ = std::move(callback);
    }
    void setOnDidFinishLoading(std::function<void(WebView*, const std::string&)> callback) {
        onDidFinish_ = std::move(callback);
    }
    void setOnDidFailLoading(std::function<void(WebView*, const std::string&)> callback) {
        onDidFail_ = std::move(callback);
    }

    // Ends the load in progress, as the page would.
    void finishLoading();
    void failLoading();

    std::string getDescription() const override { return "WebView"; }
    std::string describe() const override;

private:
    WebView() = default;
    void start(const std::string& url, bool remember);
    void end(bool ok);

    std::string url_;
    std::vector<std::string> history_;
    State state_ = State::Idle;
    bool scalesPageToFit_ = false;
    std::function<bool(WebView*, const std::string&)> onShouldStart_;
    std::function<void(WebView*, const std::string&)> onDidFinish_;
    std::function<void(WebView*, const std::string&)> onDidFail_;
};

}  // namespace engine
