/*
 * Converts versions between dotted text and a packed integer. Both directions use one table of
 * shifts and masks, so they agree on where each number sits.
 */
#include "core/utils/Version.h"

#include <charconv>

#include "core/utils/GeneralUtils.h"

namespace {

// The mask applies to the number after it has been shifted down, so it also gives the largest
// value the field can hold.
struct Field {
    int shift;
    int mask;
};

// Major, minor and patch, in the order of the dotted text.
const Field kFields[] = {{16, 4095}, {8, 255}, {0, 255}};

// The leading decimal digits of a piece ("3-beta" is 3); a piece without them counts 0.
int pieceValue(const std::string& piece) {
    int value = 0;
    const char* begin = piece.data();
    if (piece.empty() || *begin < '0' || *begin > '9') return 0;
    const auto result = std::from_chars(begin, begin + piece.size(), value);
    // Digits too many for an int make from_chars report an error, and the piece counts 0.
    return result.ec == std::errc() ? value : 0;
}

int fieldOf(int packed, const Field& field) { return (packed >> field.shift) & field.mask; }

}  // namespace

int Version::parse(const std::string& text) {
    const auto pieces = GeneralUtils::split(text, ".");
    int packed = 0;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const int value = i < pieces.size() ? pieceValue(pieces[i]) : 0;
        // "1.2.3" packs to 65536 + 512 + 3 = 66051. The mask keeps a large number out of its
        // neighbour's bits: a minor of 300 is stored as 44. Pieces after the third are ignored.
        packed |= (value & kFields[i].mask) << kFields[i].shift;
    }
    return packed;
}

std::string Version::parse(int value) {
    const int patch = fieldOf(value, kFields[2]);
    std::string text = std::to_string(fieldOf(value, kFields[0]));
    text += '.';
    text += std::to_string(fieldOf(value, kFields[1]));
    if (patch != 0) {
        text += '.';
        text += std::to_string(patch);
    }
    return text;
}

void Version::setValue(int value) {
    value_ = value;
    text_ = parse(value);
}

void Version::setString(const std::string& text) {
    // The text is not rebuilt from the value, so "1.2.0" stays as given, whereas setValue would
    // show "1.2".
    text_ = text;
    value_ = parse(text);
}
