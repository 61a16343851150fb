#pragma once

#include <memory>
#include <string>

#include "platform/base/Color.h"
#include "platform/capture/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace engine {

// A picture the game draws nodes into. Headless it is a canvas that the scene renderer fills: draw(node)
// puts a node (and its children) where its transform places it, texture pixel (0, 0) being point
// (0, 0) at the bottom left. The picture shows centred on the node's origin through its sprite, as
// its child.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);
    // Draws the node in the texture's space.
    void draw(Node* node);
    bool isDrawing() const { return drawing_; }
    int getDrawCount() const { return draws_; }

    // Writes the picture as PNG; a relative name goes under the writable folder.
    bool saveToFile(const std::string& filename) const;

    Sprite* getSprite() const { return sprite_; }
    const Canvas& getCanvas() const { return *canvas_; }
    int getPixelsWide() const { return canvas_->width(); }
    int getPixelsHigh() const { return canvas_->height(); }

    std::string getDescription() const override { return "RenderTexture"; }
    std::string describe() const override;

private:
    RenderTexture() = default;
    bool initWithSize(int width, int height, PixelFormat format);

    std::unique_ptr<Canvas> canvas_;
    Sprite* sprite_ = nullptr;  // a child
    bool drawing_ = false;
    int draws_ = 0;
};

}  // namespace engine
