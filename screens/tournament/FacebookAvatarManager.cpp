/*
 * Supplies avatar frames from picture files stored under the Facebook id, or from a set of
 * ready-made pictures chosen by name. A lookup that finds no file notes the id in asked and
 * returns null; pictureArrived later clears the note and raises an event for that id, on which the
 * caller looks again.
 */
#include "screens/tournament/FacebookAvatarManager.h"

#include "core/utils/StaticAutoRelease.h"
#include "net/download/SourceManager.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/files/FileUtils.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/Texture2D.h"
#include "platform/textures/TextureCache.h"

FacebookAvatarManager* FacebookAvatarManager::_sharedInstance = nullptr;

FacebookAvatarManager::FacebookAvatarManager() {
    // Registered once, when getInstance first creates the object.
    StaticAutoRelease::Regist("FacebookAvatarManager", &FacebookAvatarManager::destroyInstance);
}

FacebookAvatarManager* FacebookAvatarManager::getInstance() {
    if (!_sharedInstance) _sharedInstance = new FacebookAvatarManager();
    return _sharedInstance;
}

void FacebookAvatarManager::destroyInstance() {
    FacebookAvatarManager* manager = _sharedInstance;
    // Cleared before the release, so getInstance cannot hand out the object being released and a
    // second call does nothing.
    _sharedInstance = nullptr;
    if (manager) manager->release();
}

std::string FacebookAvatarManager::picturePath(const std::string& facebookId) {
    return SourceManager::facebookRoot + facebookId + ".jpg";
}

// Null has three causes: an empty id, no file yet, or a file that gives no texture. Only the
// second is noted in asked.
engine::SpriteFrame* FacebookAvatarManager::getAvatarFrame(const std::string& facebookId) {
    if (facebookId.empty()) return nullptr;
    const std::string path = picturePath(facebookId);
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
        asked.insert(facebookId);
        return nullptr;
    }
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture) return nullptr;
    const engine::Size size = texture->getContentSize();
    // The frame covers the whole texture.
    return engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height));
}

std::string FacebookAvatarManager::randomAvatarName(const std::string& name) {
    // A stable choice: the same name shows the same picture on every row and every visit.
    unsigned hash = 0;
    // Unsigned arithmetic wraps on overflow, and unsigned char gives non-ASCII bytes the same
    // value on every platform. "ab" gives 97 * 31 + 98 = 3105, and the remainder then stays below
    // kRandomAvatars.
    for (unsigned char c : name) hash = hash * 31u + c;
    return "ms_person_" + std::to_string(hash % kRandomAvatars) + ".png";
}

engine::SpriteFrame* FacebookAvatarManager::getRandomAvatarFrame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(randomAvatarName(name));
}

void FacebookAvatarManager::pictureArrived(const std::string& facebookId) {
    // Erased before the event, so a listener whose new lookup still finds no file can note the id
    // again.
    asked.erase(facebookId);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(arrivedEvent(facebookId));
}
