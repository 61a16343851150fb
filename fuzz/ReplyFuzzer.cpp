// Feeds arbitrary bytes to the reply decoders. The first byte picks the reply record (in the order
// of net/dao/WireRecords.h, replies only), the rest is the body.
//
// A body that decodes must give a record that encodes into a body that decodes again to the same
// bytes; anything else (a crash, a sanitizer report, an exception, a large allocation) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/MessageFactory.h"
#include "net/dao/WireRecords.h"
#include "net/dao/lumenvale_types.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using Bytes = std::vector<std::uint8_t>;

template <class T>
void decodeReply(const Bytes& body) {
    T record;
    if (MessageFactory::decode(record, body, 0) < 0) {
        return;
    }
    Bytes encoded;
    MessageFactory::encode(record, encoded, 0);
    T again;
    Bytes reencoded;
    if (MessageFactory::decode(again, encoded, 0) != static_cast<long>(encoded.size()) ||
        (MessageFactory::encode(again, reencoded, 0), reencoded != encoded)) {
        std::abort();
    }
}

struct Decoder {
    WireRole role;
    void (*run)(const Bytes&);
};

std::vector<void (*)(const Bytes&)> replyDecoders() {
#define LV_DECODER(Record, Role) Decoder{WireRole::Role, &decodeReply<dao::Record>},
    const Decoder all[] = {LV_WIRE_RECORDS(LV_DECODER)};
#undef LV_DECODER
    std::vector<void (*)(const Bytes&)> replies;
    for (const auto& decoder : all) {
        if (decoder.role == WireRole::Reply) {
            replies.push_back(decoder.run);
        }
    }
    return replies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto decoders = replyDecoders();
    if (size == 0) {
        return 0;
    }
    decoders[data[0] % decoders.size()](Bytes(data + 1, data + size));
    return 0;
}
