#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/textures/Texture2D.h"

namespace engine {

// A rectangle of a texture (a sheet entry or a whole image), with the trimming data of sheets: whether
// it is stored turned, its offset from the centre of the untrimmed image, and the untrimmed size.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    SpriteFrame* clone() const;

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

    // The name it is kept under in the frame cache ("" for frames made directly).
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // Stands in for a frame that could not be found.
    bool isPlaceholder() const { return placeholder_ || (texture_ && texture_->isPlaceholder()); }
    void setPlaceholder(bool placeholder) { placeholder_ = placeholder; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
    bool placeholder_ = false;
};

}  // namespace engine
