#pragma once

#include <string>
#include <unordered_map>

#include "platform/base/Ref.h"

// The game's text table, read once from "strings/strings.xml".
class StringsManager : public engine::Ref {
public:
    static constexpr const char* fileName = "strings/strings.xml";

    static StringsManager* getInstance();
    static void destroyInstance();

    bool init();
    std::string getString(const std::string& key, const std::string& defaultText) const;
    // The font of labels in the system font.
    std::string systemFont() const { return getString("system_word_font", "Arial"); }

private:
    static StringsManager* _sharedInstance;
    std::unordered_map<std::string, std::string> texts;
};
