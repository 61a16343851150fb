#pragma once

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "net/IHandler.h"
#include "net/Protocol.h"

namespace engine {
class Ref;
}

namespace net {

// The senders' common road: a new handler of type H made from args, a new request with the caller's
// callback and owner, the handler's first send; the request is handed back.
template <class H, class... Args>
boost::shared_ptr<Protocol> sendNew(Protocol::Callback callback, engine::Ref* owner, Args&&... args) {
    boost::shared_ptr<H> handler = boost::make_shared<H>(std::forward<Args>(args)...);
    boost::shared_ptr<Protocol> request = boost::make_shared<Protocol>(std::move(callback), owner);
    handler->doSend(request, false);
    return request;
}

}  // namespace net
