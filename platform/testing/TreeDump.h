#pragma once

#include <string>

namespace engine {
class Node;
}

namespace engine::testing {

struct DumpOptions {
    // Hidden nodes are listed as one line ("hidden") without their children unless this is set.
    bool expandHidden = false;
    // Listed with their world position ("on screen (x, y)") as well.
    bool worldPositions = false;
};

// The tree under a node (the running scene by default) as text, one node a line, children indented
// by two spaces in draw order (back to front):
//   Sprite "logo" at (480, 320) size 200x80 frame "logo.png"
// A node shows its kind, name, tag, position, size, scale, rotation, visibility, opacity and colour
// where they differ from the defaults, then what it shows (a label's text, a sprite's frame name).
std::string dumpTree(Node* root = nullptr, const DumpOptions& options = {});

// One node's line, without indentation.
std::string describeNode(const Node* node, const DumpOptions& options = {});

}  // namespace engine::testing
