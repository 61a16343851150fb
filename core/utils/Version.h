#pragma once

#include <string>

// A version number packed as major (12 bits) << 16 | minor (8 bits) << 8 | patch (8 bits), with its
// dotted text.
class Version {
public:
    Version() = default;
    explicit Version(int value) { setValue(value); }
    explicit Version(const std::string& text) { setString(text); }

    // The packed value of a dotted text; missing pieces and pieces that are not numbers count 0.
    static int parse(const std::string& text);
    // The dotted text of a packed value: "major.minor", and ".patch" only when patch is not 0.
    static std::string parse(int value);

    // Both set the value and the text: from a number its dotted text, from a text (kept as given) its value.
    void setValue(int value);
    void setString(const std::string& text);

    int getValue() const { return value_; }
    const std::string& getString() const { return text_; }

private:
    int value_ = 0;
    std::string text_ = "0";
};
