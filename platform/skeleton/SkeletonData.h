#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// What the headless runtime needs of a skeleton: its animations with their lengths (in JSON order), its
// size, and the texture pages its atlas names. A length is the time of the last key of any timeline in
// the animation.
class SkeletonData {
public:
    struct Animation {
        std::string name;
        float duration = 0.0f;
    };

    // Reads the skeleton JSON text; null with error set when it is not a skeleton document.
    static std::shared_ptr<SkeletonData> parse(const std::string& jsonText, float scale, std::string& error);
    // A stand-in for a skeleton whose files are missing: it has every animation asked for, each of
    // `duration` seconds, so the caller's road goes on.
    static std::shared_ptr<SkeletonData> placeholder(float duration, float width, float height);
    bool isPlaceholder() const { return placeholder_; }

    // Reads the page image names of an atlas text (each page starts with its image file name).
    static std::vector<std::string> parseAtlasPages(const std::string& atlasText);

    const std::vector<Animation>& animations() const { return animations_; }
    // The first animation's length in file order (0 without animations).
    float firstAnimationDuration() const;
    const Animation* findAnimation(const std::string& name) const;
    float width() const { return width_; }
    float height() const { return height_; }

    std::vector<std::string> atlasPages;

private:
    std::vector<Animation> animations_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    bool placeholder_ = false;
    Animation anyAnimation_;
};

}  // namespace engine
