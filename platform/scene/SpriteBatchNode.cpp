/*
 * Makes batch nodes that hold a texture and a source name for describe; both factories return null
 * without a texture, and the capacity has no effect.
 */
#include "platform/scene/SpriteBatchNode.h"

#include "platform/textures/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, std::size_t capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    SpriteBatchNode* batch = texture ? createWithTexture(texture, capacity) : nullptr;
    // Replaces the texture's path, stored by createWithTexture, with the name the caller gave.
    if (batch) batch->source_ = filename;
    return batch;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t) {
    if (!texture) return nullptr;
    auto* batch = new SpriteBatchNode();
    batch->init();
    batch->texture_ = texture;
    batch->source_ = texture->getPath();
    batch->autorelease();
    return batch;
}

std::string SpriteBatchNode::describe() const { return source_.empty() ? "" : "file \"" + source_ + "\""; }

}  // namespace engine
