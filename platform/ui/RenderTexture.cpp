/*
 * Draws nodes into a canvas it owns and can save the result as PNG. The sprite child has a texture
 * of the same size, but that texture holds no pixels: the picture is in the canvas. Begin and end
 * only set a flag that draw checks.
 */
#include "platform/ui/RenderTexture.h"

#include <algorithm>

#include "platform/base/Create.h"
#include "platform/capture/SceneRenderer.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/textures/Texture2D.h"

namespace engine {

namespace {

uint8_t channel(float v) {
    // Adding 0.5 rounds to the nearest value: 0.5 gives 128 and 1.0 gives 255. Clamping first
    // keeps the result within a byte.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    return made(new RenderTexture(), [&](RenderTexture* texture) {
        return texture->initWithSize(width, height, format);
    });
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format) {
    // The size is checked before the canvas is made, so a node that was created successfully has a
    // canvas of at least 1x1.
    if (!Node::init() || width <= 0 || height <= 0) {
        return false;
    }
    canvas_ = std::make_unique<Canvas>(width, height, Rgba{0, 0, 0, 0});
    Texture2D* texture = Texture2D::create("<render texture>", width, height, format);
    sprite_ = Sprite::createWithTexture(texture);
    if (!sprite_) {
        return false;
    }
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() {
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // A plain begin keeps what was drawn before; this form wipes it.
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    drawing_ = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // The canvas is replaced, not repainted, so a reference taken from getCanvas earlier is no
    // longer valid. The draw count goes on.
    canvas_ = std::make_unique<Canvas>(canvas_->width(), canvas_->height(),
                                       Rgba{channel(r), channel(g), channel(b), channel(a)});
}

void RenderTexture::draw(Node* node) {
    if (!node) {
        return;
    }
    // Only a warning: the node is drawn and counted all the same.
    if (!drawing_) {
        SystemLog::write(SystemLog::Priority::Warn, "engine.render", "drawing into a render texture outside begin/end");
    }
    SceneRenderer(*canvas_, Vec2(0, 0), 1.0f).render(node);
    ++draws_;
}

bool RenderTexture::saveToFile(const std::string& filename) const {
    const std::string path =
        FileUtils::isAbsolutePath(filename) ? filename : FileUtils::getInstance()->getWritablePath() + filename;
    return canvas_->savePng(path);
}

std::string RenderTexture::describe() const {
    return std::to_string(canvas_->width()) + "x" + std::to_string(canvas_->height()) +
           " draws=" + std::to_string(draws_);
}

}  // namespace engine
