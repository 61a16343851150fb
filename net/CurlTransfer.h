#pragma once

#include "net/Transfer.h"

namespace net {

// The exchange over libcurl's easy interface: a fresh handle per request, one POST.
class CurlTransfer : public Transfer {
public:
    TransferResult perform(const TransferOptions& options, Protocol& request) override;

    // libcurl's process-wide set-up; safe to call more than once.
    static void globalInit();
};

}  // namespace net
