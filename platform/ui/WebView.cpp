/*
 * Models page loading as a small state machine with no real page. Loads, reloads and steps back
 * all go through start, which asks the owner, marks the view as loading and may schedule the
 * ending; end then settles the state and calls the matching callback. The planned outcome is
 * shared by all views.
 */
#include "platform/ui/WebView.h"

#include "platform/base/Create.h"

namespace engine {

namespace {

WebView::Outcome& outcome() {
    static WebView::Outcome value = WebView::Outcome::Finish;
    return value;
}

const char* const kLoadKey = "engine.webview.load";

}  // namespace

WebView* WebView::create() {
    return made(new WebView(), [](WebView* view) { return view->init(); });
}

void WebView::setHeadlessOutcome(Outcome value) {
    outcome() = value;
}

WebView::Outcome WebView::getHeadlessOutcome() {
    return outcome();
}

void WebView::loadURL(const std::string& url) {
    start(url, true);
}

void WebView::reload() {
    if (!url_.empty()) {
        start(url_, false);
    }
}

void WebView::goBack() {
    if (canGoBack()) {
        // Drops the current page, then loads the one before it without recording it again: A, B
        // becomes A.
        history_.pop_back();
        start(history_.back(), false);
    }
}

void WebView::stopLoading() {
    unschedule(kLoadKey);
    if (state_ == State::Loading) {
        state_ = State::Idle;
    }
}

void WebView::start(const std::string& url, bool remember) {
    if (onShouldStart_ && !onShouldStart_(this, url)) {
        return;
    }
    // Cancels an earlier load's scheduled ending, which would otherwise end this load.
    unschedule(kLoadKey);
    url_ = url;
    if (remember) {
        history_.push_back(url);
    }
    state_ = State::Loading;
    const Outcome planned = outcome();
    if (planned != Outcome::Pending) {
        scheduleOnce([this, planned](float) { end(planned == Outcome::Finish); }, 0.0f, kLoadKey);
    }
}

void WebView::finishLoading() {
    end(true);
}

void WebView::failLoading() {
    end(false);
}

void WebView::end(bool ok) {
    if (state_ != State::Loading) {
        return;
    }
    unschedule(kLoadKey);
    state_ = ok ? State::Loaded : State::Failed;
    const auto& callback = ok ? onDidFinish_ : onDidFail_;
    if (callback) {
        // The copy keeps the function alive if the callback replaces itself through its setter.
        auto call = callback;
        call(this, url_);
    }
}

std::string WebView::describe() const {
    static const char* const kStates[] = {"idle", "loading", "loaded", "failed"};
    return "url=" + url_ + " state=" + kStates[static_cast<int>(state_)];
}

}  // namespace engine
