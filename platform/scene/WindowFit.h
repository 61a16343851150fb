#pragma once

namespace engine {

class Node;

// Sets a node up the way a scene or a layer sits: the size of the window, its position naming its
// bottom-left corner.
void fitToWindow(Node& node);

}  // namespace engine
