#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/capture/Canvas.h"
#include "platform/scene/Node.h"

namespace engine {

// Draws a node tree into a canvas so a person can see a screen: pictures where their PNG files exist,
// coloured layers, label texts in the built-in font, and otherwise a wireframe of the visible nodes
// with their names (a missing picture shows as an outlined box with its file or frame name).
class SceneRenderer {
public:
    // World (design) space to canvas pixels: a world point p lands at
    // ((p.x - origin.x) x scale, canvas height - (p.y - origin.y) x scale).
    SceneRenderer(Canvas& canvas, const Vec2& origin, float scale);

    // The root and its visible descendants, back to front.
    void render(Node* root);

private:
    struct Picture {
        bool ok = false;
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
    };

    void drawNode(Node* node);
    bool drawSprite(Node* node);
    bool drawLabel(Node* node);
    bool drawLabelAtlas(Node* node);
    bool drawSkeleton(Node* node);
    bool drawDrawNode(Node* node);
    bool drawLayerColor(Node* node);
    bool drawRenderTexture(Node* node);
    void drawOutline(Node* node, Rgba colour, const std::string& caption);
    void drawCaption(int x, int y, const std::string& text, Rgba colour);
    const Picture& picture(const std::string& path);
    void blitCell(const Picture& source, const Rect& cell, const AffineTransform& toWorld, const Rect& box,
                  bool flipX, bool flipY, uint8_t opacity, bool rotated = false);

    Vec2 toCanvas(const Vec2& world) const;
    // The canvas box around a node-space rectangle.
    Rect canvasBox(const AffineTransform& toWorld, const Rect& local) const;

    Canvas& canvas_;
    Vec2 origin_;
    float scale_;
    std::map<std::string, Picture> pictures_;
};

}  // namespace engine
