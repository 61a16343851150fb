#include "net/ProtoHeader.h"

#include "net/BufferUtil.h"

void ProtoHeader::write(std::vector<std::uint8_t>& bytes) const {
    bytes.resize(SIZE);
    BufferUtil::writeLong(bytes, 0, uid);
    // The token field is fixed-width: cut to its size, then padded back with zero bytes.
    BufferUtil::writeString(bytes, 8, token.substr(0, TOKEN_SIZE));
    bytes.resize(8 + TOKEN_SIZE);
    BufferUtil::writeInt(bytes, 40, serial);
    BufferUtil::writeInt(bytes, 44, appVersion);
}
