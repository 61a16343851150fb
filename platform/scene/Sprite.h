#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/Texture2D.h"

namespace engine {

// An image: a whole file, a rectangle of one, or a sprite frame. Its content size is the untrimmed
// size of its frame. When the file or frame is missing, `create` gives a placeholder sprite in
// lenient mode and null in strict mode (see AssetPolicy).
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& frameName);
    // The frame shown; made from the texture and rectangle when the sprite was not given one.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame && frame == frame_.get(); }
    virtual void setTexture(Texture2D* texture);
    virtual void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_.get(); }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    const Vec2& getOffsetPosition() const { return offset_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // Shows frame `index` of a cached animation.
    void setDisplayFrameWithAnimationName(const std::string& animationName, int index);

    // The frame name, or the file name, the sprite shows; "" for an empty sprite.
    const std::string& getSourceName() const { return source_; }
    bool isPlaceholder() const;

    std::string getDescription() const override { return "Sprite"; }
    std::string describe() const override;

protected:
    Sprite() = default;

private:
    void showFrame(SpriteFrame* frame, const std::string& source);

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    std::string source_;
    bool fromFrameName_ = false;
};

}  // namespace engine
