#include "platform/skeleton/SkeletonData.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>

namespace engine {

namespace {

constexpr int kMaxDepth = 64;

// The largest "time" of any key below value (timelines nest: bones, slots, deform by skin, ...).
void latestKeyTime(const rapidjson::Value& value, int depth, double& latest) {
    // Keys nested deeper than this are left out of the length; the limit bounds the recursion on
    // deeply nested input.
    if (depth > kMaxDepth) {
        return;
    }
    if (value.IsObject()) {
        // Members by index: comparing RapidJSON's member iterators is ambiguous in C++20 for clang.
        for (rapidjson::SizeType i = 0; i < value.MemberCount(); ++i) {
            const auto& member = *(value.MemberBegin() + i);
            // Only a numeric "time" counts as a key time; one holding an object or array is
            // searched like any other member.
            if (std::string(member.name.GetString()) == "time" && member.value.IsNumber()) {
                latest = std::max(latest, member.value.GetDouble());
            } else {
                latestKeyTime(member.value, depth + 1, latest);
            }
        }
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) {
            latestKeyTime(item, depth + 1, latest);
        }
    }
}

float numberOr(const rapidjson::Value& object, const char* name, float fallback) {
    // HasMember comes first because RapidJSON's operator[] asserts on a missing name.
    return object.HasMember(name) && object[name].IsNumber() ? object[name].GetFloat() : fallback;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& jsonText, float scale, std::string& error) {
    rapidjson::Document document;
    // The iterative parser keeps its state off the call stack, so deep nesting can not overflow
    // it.
    document.Parse<rapidjson::kParseIterativeFlag>(jsonText.c_str(), jsonText.size());
    if (document.HasParseError()) {
        error = std::string("bad JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return nullptr;
    }
    if (!document.IsObject()) {
        error = "a skeleton is a JSON object";
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    // A missing "skeleton" or "animations" is no error: the size stays 0 or the list stays empty.
    // Scale applies to the size only, not to times.
    if (document.HasMember("skeleton") && document["skeleton"].IsObject()) {
        data->width_ = numberOr(document["skeleton"], "width", 0.0f) * scale;
        data->height_ = numberOr(document["skeleton"], "height", 0.0f) * scale;
    }
    if (document.HasMember("animations") && document["animations"].IsObject()) {
        const rapidjson::Value& animations = document["animations"];
        for (rapidjson::SizeType i = 0; i < animations.MemberCount(); ++i) {
            const auto& animation = *(animations.MemberBegin() + i);
            double latest = 0.0;
            // Keys at 0, 0.5 and 1.2 give a length of 1.2; an animation without timed keys gets 0.
            latestKeyTime(animation.value, 0, latest);
            data->animations_.push_back({animation.name.GetString(), static_cast<float>(latest)});
        }
    }
    return data;
}

std::vector<std::string> SkeletonData::parseAtlasPages(const std::string& atlasText) {
    std::vector<std::string> pages;
    bool expectPage = true;
    size_t start = 0;
    while (start <= atlasText.size()) {
        size_t end = atlasText.find('\n', start);
        std::string line = atlasText.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Going one past the size ends the loop after a last line that has no newline.
        start = end == std::string::npos ? atlasText.size() + 1 : end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            expectPage = true;  // a blank line ends a page
            continue;
        }
        // In "hero.png", "size: 64,64", "head", only "hero.png" is a page: the flag is down for
        // the other two until a blank line raises it.
        if (expectPage && line.find(':') == std::string::npos) {
            pages.push_back(line.substr(first));
        }
        expectPage = false;
    }
    return pages;
}

std::shared_ptr<SkeletonData> SkeletonData::placeholder(float duration, float width, float height) {
    auto data = std::make_shared<SkeletonData>();
    data->placeholder_ = true;
    data->anyAnimation_ = {"", duration};
    data->width_ = width;
    data->height_ = height;
    return data;
}

float SkeletonData::firstAnimationDuration() const {
    if (placeholder_) {
        return anyAnimation_.duration;
    }
    return animations_.empty() ? 0.0f : animations_.front().duration;
}

const SkeletonData::Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const Animation& a) { return a.name == name; });
    if (it != animations_.end()) {
        return &*it;
    }
    // A placeholder's list is empty, so every name gets the same entry, whose own name is empty.
    // The pointer is into this object and must not outlive it.
    return placeholder_ ? &anyAnimation_ : nullptr;
}

}  // namespace engine
