/*
 * Writes a node tree as indented text without changing the nodes. dumpTree picks the start,
 * dumpInto walks down from it, and describeNode builds each line out of parts joined by single
 * spaces. The rule for hidden nodes is kept in two places that must agree: describeNode cuts the
 * line short, and dumpInto leaves out the subtree.
 */
#include "platform/testing/TreeDump.h"

#include <cmath>
#include <cstdio>

#include "platform/director/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/GLProgram.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"

namespace engine::testing {

namespace {

// Up to two decimals, without trailing zeros: 480, 68.5, 0.33.
std::string number(float value) {
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    char text[32];
    // Rounding -0.001 gives a negative zero, which would print with a minus sign; the test
    // replaces it with plain zero.
    std::snprintf(text, sizeof text, "%.2f", rounded == 0 ? 0.0 : rounded);
    // "480.00" is stripped to "480." and then loses the point. The point is what keeps the last
    // zero of 480 itself.
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string pair(float a, float b) { return "(" + number(a) + ", " + number(b) + ")"; }

void append(std::string& line, const std::string& part) {
    // An empty part adds no space either, so callers can pass text that may be empty, as
    // describeNode does with describe().
    if (part.empty()) return;
    if (!line.empty()) line += ' ';
    line += part;
}

void dumpInto(std::string& out, const Node* node, int depth, const DumpOptions& options) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += describeNode(node, options);
    out += '\n';
    // The line of the hidden node is already written at this point; only what lies below it is
    // skipped.
    if (!node->isVisible() && !options.expandHidden) return;
    // A transition shows the scene it leaves and the one it brings, under its own curtain.
    if (const auto* transition = dynamic_cast<const TransitionScene*>(node)) {
        dumpInto(out, transition->getOutScene(), depth + 1, options);
        dumpInto(out, transition->getInScene(), depth + 1, options);
    }
    for (const Node* child : node->getChildren()) dumpInto(out, child, depth + 1, options);
}

}  // namespace

std::string describeNode(const Node* node, const DumpOptions& options) {
    std::string line = node->getDescription();
    if (!node->getName().empty()) append(line, "\"" + node->getName() + "\"");
    if (node->getTag() != Node::INVALID_TAG) append(line, "#" + std::to_string(node->getTag()));
    if (!node->isVisible()) {
        append(line, "hidden");
        // The line ends after kind, name, tag and "hidden", so position and size are left out.
        if (!options.expandHidden) return line;
    }
    const Vec2 p = node->getPosition();
    append(line, "at " + pair(p.x, p.y));
    if (options.worldPositions) {
        const Vec2 w = node->convertToWorldSpaceAR(Vec2());
        append(line, "on screen " + pair(w.x, w.y));
    }
    const Size s = node->getContentSize();
    // The size is left out only when both sides are zero, so 200x0 is still shown.
    if (s.width != 0 || s.height != 0) append(line, "size " + number(s.width) + "x" + number(s.height));
    if (node->getScaleX() != 1 || node->getScaleY() != 1) {
        // Equal factors print as one number, "scale 2", and unequal ones as a pair, "scale (2,
        // 1)".
        append(line, node->getScaleX() == node->getScaleY() ? "scale " + number(node->getScaleX())
                                                            : "scale " + pair(node->getScaleX(), node->getScaleY()));
    }
    if (node->getRotation() != 0) append(line, "rotation " + number(node->getRotation()));
    // Whole turns count as no turn: 360 leaves no remainder and is not listed, while 370 is, and
    // prints as 370 rather than 10.
    if (std::fmod(node->getOrbitAngleZ(), 360.0f) != 0 || std::fmod(node->getOrbitAngleX(), 360.0f) != 0) {
        append(line, "turned " + pair(node->getOrbitAngleZ(), node->getOrbitAngleX()));
    }
    if (node->getDisplayedOpacity() != 255) append(line, "opacity " + std::to_string(node->getDisplayedOpacity()));
    const Color3B c = node->getDisplayedColor();
    if (c != Color3B::WHITE && node->getDescription() != "LayerColor") {
        append(line, "tint (" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")");
    }
    append(line, node->describe());
    const GLProgram* program = node->getGLProgram();
    // No program at all, or either of these two, counts as the normal case; a program with another
    // name is listed.
    const bool normal = !program || program->getName() == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP ||
                        program->getName() == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR;
    if (!normal) append(line, "shader \"" + program->getName() + "\"");
    return line;
}

std::string dumpTree(Node* root, const DumpOptions& options) {
    const Node* start = root ? root : Director::getInstance()->getRunningScene();
    // The result is a line of text even without a scene, so a caller can print or compare it like
    // a real dump.
    if (!start) return "(no scene)\n";
    std::string out;
    dumpInto(out, start, 0, options);
    return out;
}

}  // namespace engine::testing
