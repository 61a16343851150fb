/*
 * Reads the text table into memory when the instance is first asked for and answers lookups from
 * there, falling back on the caller's default. After `destroyInstance`, the next `getInstance`
 * reads the file again.
 */
#include "core/text/StringsManager.h"

#include "core/utils/StaticAutoRelease.h"
#include "platform/files/FileUtils.h"

StringsManager* StringsManager::_sharedInstance = nullptr;

StringsManager* StringsManager::getInstance() {
    if (_sharedInstance == nullptr) {
        _sharedInstance = new StringsManager();
        _sharedInstance->init();
        StaticAutoRelease::Regist("StringsManager", &StringsManager::destroyInstance);
    }
    return _sharedInstance;
}

void StringsManager::destroyInstance() {
    StringsManager* instance = _sharedInstance;
    // Cleared before the release, so the static pointer never refers to an object that is being
    // destroyed.
    _sharedInstance = nullptr;
    if (instance != nullptr) instance->release();
}

bool StringsManager::init() {
    // A missing or unreadable table leaves every text at its default.
    const engine::ValueMap table = engine::FileUtils::getInstance()->getValueMapFromFile(fileName);
    for (const auto& [key, value] : table) texts[key] = value.asString();
    return true;
}

std::string StringsManager::getString(const std::string& key, const std::string& defaultText) const {
    auto found = texts.find(key);
    // The default covers a missing key only; a key stored with an empty text returns that empty
    // text.
    return found == texts.end() ? defaultText : found->second;
}
