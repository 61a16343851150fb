#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "platform/textures/Texture2D.h"

namespace engine {

// A parent for sprites of one texture, drawn together on a device; headless it is an ordinary node
// that keeps its texture.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& filename, std::size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = 29);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }

    std::string getDescription() const override { return "SpriteBatchNode"; }
    std::string describe() const override;

protected:
    SpriteBatchNode() = default;

private:
    RefPtr<Texture2D> texture_;
    std::string source_;
};

}  // namespace engine
