// Feeds arbitrary bytes to the readers of asset and store files, which come from downloaded packages
// and from the device's disk. The first byte picks the reader, the rest is the file:
//   0 property list, 1 key-value store, 2 skeleton JSON, 3 skeleton atlas, 4 bitmap font (then lays a
//   text out in it).
//
// A store file that reads must write back to a file that reads to the same entries; anything else (a
// crash, a sanitizer report, a hang, a large allocation) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/files/PlistParser.h"
#include "platform/labels/BitmapFontConfiguration.h"
#include "platform/labels/TextLayout.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/store/KeyValueStore.h"

namespace {

void readStore(const std::string& text) {
    std::map<std::string, engine::Value> entries;
    std::string error;
    if (!engine::KeyValueStore::parse(text, entries, error)) {
        return;
    }
    std::map<std::string, engine::Value> again;
    if (!engine::KeyValueStore::parse(engine::KeyValueStore::serialise(entries), again, error) || again != entries) {
        std::abort();
    }
}

void readFont(const std::string& text) {
    std::string error;
    auto font = engine::BitmapFontConfiguration::parse(text, error);
    if (!font) {
        return;
    }
    auto advance = [&](uint32_t previous, uint32_t current) {
        const auto* glyph = font->glyph(current);
        return glyph ? static_cast<float>(glyph->xAdvance + font->kerning(previous, current)) : 0.0f;
    };
    engine::TextLayout::make(text.substr(0, 64), advance, static_cast<float>(font->lineHeight()), 40.0f,
                             engine::TextHAlignment::Center);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 64 * 1024) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0: {
            engine::PlistParser parser;
            engine::Value root;
            parser.parse(text, root);
            break;
        }
        case 1: readStore(text); break;
        case 2: {
            std::string error;
            engine::SkeletonData::parse(text, 1.0f, error);
            break;
        }
        case 3: engine::SkeletonData::parseAtlasPages(text); break;
        default: readFont(text); break;
    }
    return 0;
}
