/*
 * Creates both connections during static initialisation and turns a failed request into a retry
 * dialog. Only the first connection gets the spinner callback; both showError overloads end in the
 * same dialog.
 */
#include "net/NetworkHelper.h"

#include "core/dialog/generic/GeneralDialogManager.h"
#include "net/Connection.h"
#include "net/ErrorDialog.h"
#include "net/Protocol.h"

#include <boost/make_shared.hpp>

namespace {

void switchSpinner(bool show) {
    // Null when the dialog cannot be built; the switch is then skipped.
    if (ErrorDialog* spinner = ErrorDialog::getInstance()) {
        spinner->time_out(show);
    }
}

}  // namespace

boost::shared_ptr<net::Connection> NetworkHelper::Impl =
    boost::make_shared<net::Connection>("slot connection", &switchSpinner, 1);
boost::shared_ptr<net::Connection> NetworkHelper::BgClient =
    boost::make_shared<net::Connection>("slot background connection", nullptr, 1);

void NetworkHelper::showError(const boost::shared_ptr<net::Protocol>& request, const ErrorType& error, int mode) {
    // Status 823 overrides the caller's choice: mode 0 becomes 1, while with 404 it stays 0.
    showError(request, error.toString(), error.httpCode == 823 ? 1 : mode);
}

void NetworkHelper::showError(const boost::shared_ptr<net::Protocol>& request, const std::string& text, int mode) {
    // The dialog keeps the request alive until it goes; Retry does nothing once it was cancelled.
    GeneralDialogManager::showRetry(text, [request](engine::Ref*) {
        if (request) {
            request->retry();
        }
    }, mode);
}
