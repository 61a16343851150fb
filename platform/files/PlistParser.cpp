/*
 * Turns property-list text into a tree of Value objects by recursive descent. parse() reads the
 * first tag and hands it to parseValue(), which fills scalars directly and sends containers to
 * parseDict() or parseArray(); these call parseValue() again for their children. The methods share
 * one cursor, pos_, which moves forward through *text_, and a value's opening tag has been
 * consumed before its parser runs. A false result travels up unchanged, with the first error
 * message kept.
 */
#include "platform/files/PlistParser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/Utf8.h"

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool decodeEntity(const std::string& name, std::string& out) {
    static const struct {
        const char* name;
        char c;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& entity : kNamed) {
        if (name == entity.name) {
            out += entity.c;
            return true;
        }
    }
    // Besides the five names, only numeric forms are accepted: "#65" and "#x41" both give "A". The
    // size check guards the look at name[1].
    if (name.size() < 2 || name[0] != '#') {
        return false;
    }
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const char* digits = name.c_str() + (hex ? 2 : 1);
    if (*digits == '\0') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long cp = std::strtoul(digits, &end, hex ? 16 : 10);
    // The whole text must be digits, so "#65z" is refused. Zero and values past 0x10FFFF, the end
    // of Unicode, are refused too, and errno catches numbers too large for unsigned long.
    if (*end != '\0' || errno != 0 || cp == 0 || cp > 0x10FFFF) {
        return false;
    }
    appendUtf8(out, static_cast<uint32_t>(cp));
    return true;
}

std::string trim(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

bool PlistParser::fail(const std::string& message) {
    // The first message wins, because it carries the offset where parsing stopped. Returning false
    // lets callers write "return fail(...)".
    if (error_.empty()) {
        error_ = message + " at offset " + std::to_string(pos_);
    }
    return false;
}

// Skips white space, the XML declaration, the document type and comments.
void PlistParser::skipMisc() {
    const std::string& t = *text_;
    for (;;) {
        while (pos_ < t.size() && isSpace(t[pos_])) ++pos_;
        const char* closer = nullptr;
        // The comment test must precede the "<!" one; otherwise a ">" inside a comment would end
        // it early.
        if (t.compare(pos_, 4, "<!--") == 0) {
            closer = "-->";
        } else if (t.compare(pos_, 2, "<?") == 0) {
            closer = "?>";
        } else if (t.compare(pos_, 2, "<!") == 0) {
            closer = ">";
        } else {
            return;
        }
        size_t end = t.find(closer, pos_ + 2);
        // An unclosed construct runs to the end of the text, so the readTag() that called here
        // then reports "expected a tag".
        pos_ = end == std::string::npos ? t.size() : end + std::strlen(closer);
    }
}

bool PlistParser::readTag(Tag& tag) {
    skipMisc();
    const std::string& t = *text_;
    if (pos_ >= t.size() || t[pos_] != '<') {
        return fail("expected a tag");
    }
    size_t end = t.find('>', pos_);
    if (end == std::string::npos) {
        return fail("unterminated tag");
    }
    std::string inner = t.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    tag = Tag{};
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.erase(0, 1);
    }
    // Leaves the parser with the bare name: "<string/>" gives "string" with selfClosing set, and
    // "<plist version="1.0">" gives "plist", its attributes dropped at the first space.
    if (!inner.empty() && inner.back() == '/') {
        tag.selfClosing = true;
        inner.pop_back();
    }
    size_t nameEnd = 0;
    while (nameEnd < inner.size() && !isSpace(inner[nameEnd])) ++nameEnd;
    tag.name = inner.substr(0, nameEnd);
    if (tag.name.empty()) {
        return fail("empty tag");
    }
    return true;
}

// Character data up to the next tag, with entities and CDATA sections decoded.
bool PlistParser::readText(std::string& out) {
    const std::string& t = *text_;
    out.clear();
    while (pos_ < t.size()) {
        char c = t[pos_];
        // CDATA and comments also start with "<", so they are tested before the plain "<" that
        // ends the text. CDATA content is copied as it stands, without decoding entities.
        if (t.compare(pos_, 9, "<![CDATA[") == 0) {
            size_t end = t.find("]]>", pos_ + 9);
            if (end == std::string::npos) {
                return fail("unterminated CDATA");
            }
            out.append(t, pos_ + 9, end - pos_ - 9);
            pos_ = end + 3;
        } else if (t.compare(pos_, 4, "<!--") == 0) {
            size_t end = t.find("-->", pos_ + 4);
            pos_ = end == std::string::npos ? t.size() : end + 3;
        } else if (c == '<') {
            return true;
        } else if (c == '&') {
            size_t end = t.find(';', pos_);
            // The distance limit stops a stray "&" from pairing with a distant ";". The longest
            // six-digit hex form, "&#x10FFFF;", has its ";" 9 characters after the "&" and fits.
            if (end == std::string::npos || end - pos_ > 10 || !decodeEntity(t.substr(pos_ + 1, end - pos_ - 1), out)) {
                return fail("bad entity");
            }
            pos_ = end + 1;
        } else {
            out += c;
            ++pos_;
        }
    }
    // Text must be followed by a tag, so running out of input is an error even when characters
    // were read.
    return fail("unexpected end of text");
}

bool PlistParser::expectClose(const std::string& name) {
    Tag tag;
    if (!readTag(tag)) {
        return false;
    }
    if (!tag.closing || tag.name != name) {
        return fail("expected </" + name + ">");
    }
    return true;
}

bool PlistParser::parse(const std::string& text, Value& root) {
    // The text is borrowed, not copied, and is used during this call alone. Resetting the cursor
    // and the error lets one parser read several texts in turn.
    text_ = &text;
    pos_ = 0;
    error_.clear();
    Tag tag;
    if (!readTag(tag)) {
        return false;
    }
    // The plist wrapper is optional: a bare "<dict>" is taken as the root by the last line.
    // Anything after the root element, or after "</plist>", is not looked at.
    if (tag.name == "plist" && !tag.closing) {
        if (tag.selfClosing) {
            root = Value();
            return true;
        }
        Tag inner;
        if (!readTag(inner)) {
            return false;
        }
        if (inner.closing && inner.name == "plist") {
            root = Value();
            return true;
        }
        // The root is filled while parsing goes on, so after a failure it may hold part of the
        // tree; callers use it only when parse() returns true.
        return parseValue(inner, root, 0) && expectClose("plist");
    }
    return parseValue(tag, root, 0);
}

bool PlistParser::parseValue(const Tag& open, Value& out, int depth) {
    if (open.closing) {
        return fail("unexpected </" + open.name + ">");
    }
    // Bounds the recursion. The root has depth 0 and children get one more, so with kMaxDepth at
    // 64 values at depths 0 to 63 pass and one inside 64 nested containers is refused, scalar or
    // not.
    if (depth >= kMaxDepth) {
        return fail("nesting too deep");
    }
    if (open.name == "dict") {
        // The type is set before parseDict() runs, so its asValueMap() returns this map, and a
        // self-closing "<dict/>" is already complete as an empty one.
        out = ValueMap();
        return open.selfClosing || parseDict(out, depth + 1);
    }
    if (open.name == "array") {
        out = ValueVector();
        return open.selfClosing || parseArray(out, depth + 1);
    }
    return parseScalar(open, out);
}

bool PlistParser::parseDict(Value& out, int depth) {
    ValueMap& map = out.asValueMap();
    for (;;) {
        Tag tag;
        if (!readTag(tag)) {
            return false;
        }
        if (tag.closing && tag.name == "dict") {
            return true;
        }
        if (tag.name != "key" || tag.closing) {
            return fail("expected <key>");
        }
        std::string key;
        // "<key/>" skips the text and stands for the empty key.
        if (!tag.selfClosing && (!readText(key) || !expectClose("key"))) {
            return false;
        }
        Tag valueTag;
        if (!readTag(valueTag)) {
            return false;
        }
        Value value;
        // The depth was already raised by parseValue() when it entered this dict, so it is passed
        // on as it is.
        if (!parseValue(valueTag, value, depth)) {
            return false;
        }
        // A repeated key keeps its last value, as property-list readers do.
        map[key] = std::move(value);
    }
}

bool PlistParser::parseArray(Value& out, int depth) {
    ValueVector& list = out.asValueVector();
    for (;;) {
        Tag tag;
        if (!readTag(tag)) {
            return false;
        }
        if (tag.closing && tag.name == "array") {
            return true;
        }
        Value value;
        if (!parseValue(tag, value, depth)) {
            return false;
        }
        list.push_back(std::move(value));
    }
}

bool PlistParser::parseScalar(const Tag& open, Value& out) {
    if (open.name == "true" || open.name == "false") {
        out = Value(open.name == "true");
        // Both "<true/>" and "<true></true>" are accepted; text between the tags fails in
        // expectClose().
        return open.selfClosing || expectClose(open.name);
    }
    const bool known = open.name == "string" || open.name == "integer" || open.name == "real" ||
                       open.name == "date" || open.name == "data";
    if (!known) {
        return fail("unknown element <" + open.name + ">");
    }
    std::string text;
    if (!open.selfClosing && (!readText(text) || !expectClose(open.name))) {
        return false;
    }
    if (open.name == "integer") {
        std::string digits = trim(text);
        char* end = nullptr;
        // strtoll() sets errno on overflow but does not clear it, so an older error would
        // otherwise be blamed on this number.
        errno = 0;
        long long v = std::strtoll(digits.c_str(), &end, 10);
        // Empty text needs its own test: nothing is converted, yet *end is already the terminator.
        // "12a" stops at "a" and is refused, as is 9223372036854775808, one past the range.
        if (digits.empty() || *end != '\0' || errno != 0) {
            return fail("bad integer '" + digits + "'");
        }
        out = Value(v);
    } else if (open.name == "real") {
        std::string digits = trim(text);
        char* end = nullptr;
        double v = std::strtod(digits.c_str(), &end);
        if (digits.empty() || *end != '\0') {
            return fail("bad real '" + digits + "'");
        }
        out = Value(v);
    } else {
        // Strings and dates keep their white space; data loses it at both ends, while line breaks
        // inside stay.
        out = Value(open.name == "data" ? trim(text) : text);
    }
    return true;
}

}  // namespace engine
