/*
 * Draws a tree of nodes into a Canvas in software. The walk goes in draw order, and each node
 * visible on screen is offered to a chain of draw functions that answer true when the node was
 * theirs, so the order of the chain decides how a node that fits several is drawn. Points go
 * through the node's world transform and then toCanvas, which applies the view's origin and scale
 * and turns y over. Images are sampled from a cache of decoded files, and a node with no usable
 * picture may get an outline and a caption.
 */
#include "platform/capture/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/capture/TinyFont.h"
#include "platform/labels/Label.h"
#include "platform/labels/LabelAtlas.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/DrawNode.h"
#include "platform/ui/ParticleSystemQuad.h"
#include "platform/ui/RenderTexture.h"
#include "platform/ui/TextFieldTTF.h"

namespace engine {

namespace {

constexpr Rgba kPlaceholder{255, 150, 40, 255};
constexpr Rgba kSkeleton{230, 80, 230, 255};
constexpr Rgba kParticles{120, 220, 255, 255};
constexpr Rgba kOutline{110, 110, 120, 255};

Rgba tint(const Color3B& colour, uint8_t alpha) {
    return {colour.r, colour.g, colour.b, alpha};
}

Rgba fromColor4F(const Color4F& c, uint8_t opacity) {
    // Adding 0.5 before the cut to a whole number rounds to the nearest value: 0.5 becomes 128.
    // Values outside 0 to 1 are clamped first, because they would not fit a byte.
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b), static_cast<uint8_t>(channel(c.a) * opacity / 255)};
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWithPng(const std::string& path) {
    // Without this check the start of the substr below would wrap round for names shorter than
    // four characters.
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

// Counts the edges crossed by a ray going right from the point; an odd number means inside. In the
// square from (0, 0) to (4, 4), the ray from (1, 2) crosses only the edge at x = 4, so the point
// is inside.
bool insidePolygon(const std::vector<Vec2>& points, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2& a = points[i];
        const Vec2& b = points[j];
        // The first test holds only for edges whose ends lie on different sides of y. Level edges
        // are thereby skipped, and the division never has a zero divisor.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace

SceneRenderer::SceneRenderer(Canvas& canvas, const Vec2& origin, float scale)
    : canvas_(canvas), origin_(origin), scale_(scale) {}

Vec2 SceneRenderer::toCanvas(const Vec2& world) const {
    // World y grows upwards and canvas y downwards. With origin (10, 20), scale 2 and a canvas 100
    // high, world (15, 30) lands at (10, 80).
    return Vec2((world.x - origin_.x) * scale_, static_cast<float>(canvas_.height()) - (world.y - origin_.y) * scale_);
}

// The upright box around a rectangle of node space, with its origin at the top left in canvas
// pixels. All four corners are needed because a turn can make any of them the outermost: a 10 x 10
// square turned by 45 degrees at scale 1 gives a box about 14.1 wide.
Rect SceneRenderer::canvasBox(const AffineTransform& toWorld, const Rect& local) const {
    const Vec2 corners[] = {local.origin, Vec2(local.origin.x + local.size.width, local.origin.y),
                            Vec2(local.origin.x, local.origin.y + local.size.height),
                            Vec2(local.origin.x + local.size.width, local.origin.y + local.size.height)};
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const Vec2& corner : corners) {
        const Vec2 p = toCanvas(toWorld.apply(corner));
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return Rect(left, top, right - left, bottom - top);
}

void SceneRenderer::render(Node* root) {
    if (!root) {
        return;
    }
    root->visitInDrawOrder([this](Node* node) {
        if (node->isVisibleOnScreen()) {
            drawNode(node);
        }
    });
}

void SceneRenderer::drawNode(Node* node) {
    // A scene has no look of its own; leaving here also keeps a childless one from being outlined
    // below.
    if (dynamic_cast<Scene*>(node)) {
        return;
    }
    // A function claims a node by its type even when it ends up painting nothing, so a sprite
    // without a source does not fall through to the plain outline. A new draw function for a
    // derived type has to stand before the one for its base.
    if (drawLayerColor(node) || drawRenderTexture(node) || drawSprite(node) || drawLabelAtlas(node) || drawLabel(node) || drawSkeleton(node) ||
        drawDrawNode(node)) {
        return;
    }
    if (dynamic_cast<ParticleSystemQuad*>(node)) {
        drawOutline(node, kParticles, "particles");
        return;
    }
    const Size& size = node->getContentSize();
    // Of the remaining nodes only childless ones with an area are outlined, so plain containers
    // add no boxes around their children.
    if (node->getChildrenCount() == 0 && size.width > 0 && size.height > 0) {
        drawOutline(node, kOutline, node->getName());
    }
}

// Loads a picture on first use and keeps it under its path. Failures are kept too, with ok false,
// so a missing file is tried once and a file that changes later is not read again by this
// renderer.
const SceneRenderer::Picture& SceneRenderer::picture(const std::string& path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) {
        return it->second;
    }
    Picture loaded;
    // The name is tested first, so files without a .png ending are never opened.
    loaded.ok = endsWithPng(path) && readPngRgba(path, loaded.rgba, loaded.width, loaded.height);
    return pictures_.emplace(path, std::move(loaded)).first->second;
}

// Fills the canvas pixels of `box` (node space) from the picture's cell, going from each canvas pixel
// back into node space, so turned and scaled nodes come out right.
void SceneRenderer::blitCell(const Picture& source, const Rect& cell, const AffineTransform& toWorld, const Rect& box,
                             bool flipX, bool flipY, uint8_t opacity, bool rotated) {
    // Empty boxes are refused here because the loop divides by the box's width and height.
    if (box.size.width <= 0 || box.size.height <= 0 || cell.size.width <= 0 || cell.size.height <= 0) {
        return;
    }
    const Rect area = canvasBox(toWorld, box);
    const AffineTransform toNode = toWorld.inverted();
    // Floor and ceil widen the area to whole pixels before it is clipped to the canvas. Pixels
    // that turn out to lie outside the box are dropped by the u and v test.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.origin.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.origin.y)));
    const int x1 = std::min(canvas_.width(), static_cast<int>(std::ceil(area.origin.x + area.size.width)));
    const int y1 = std::min(canvas_.height(), static_cast<int>(std::ceil(area.origin.y + area.size.height)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // This undoes toCanvas for the centre of the pixel. With origin (0, 0), scale 2 and
            // height 100, pixel (10, 79) has its centre at world (5.25, 10.25).
            const Vec2 world(origin_.x + (x + 0.5f) / scale_,
                             origin_.y + (static_cast<float>(canvas_.height()) - (y + 0.5f)) / scale_);
            const Vec2 local = toNode.apply(world);
            float u = (local.x - box.origin.x) / box.size.width;
            float v = 1.0f - (local.y - box.origin.y) / box.size.height;  // pictures run top down
            // u and v are fractions of the box from its left and top edges. For a turned node the
            // canvas area also holds corners outside the box, and these are skipped here, before
            // any flip.
            if (u < 0 || u >= 1 || v < 0 || v >= 1) {
                continue;
            }
            if (flipX) u = 1.0f - u;
            if (flipY) v = 1.0f - v;
            // A turned sheet entry is stored a quarter turn clockwise: its columns are the image's rows.
            const float cu = rotated ? 1.0f - v : u;
            // With rotated set, the image's top left (u 0, v 0) is read at cu 1, cv 0, the top
            // right of the stored cell.
            const float cv = rotated ? u : v;
            // The fraction is scaled to the cell and moved to its place on the sheet: for a cell
            // at x = 64 and 32 wide, cu 0.5 reads column 80.
            const int sx = static_cast<int>(cell.origin.x + cu * cell.size.width);
            const int sy = static_cast<int>(cell.origin.y + cv * cell.size.height);
            // A cell may reach past the loaded picture, for example when the file is smaller than
            // the rectangle says; those pixels stay undrawn.
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) {
                continue;
            }
            const uint8_t* p = &source.rgba[(static_cast<size_t>(sy) * source.width + sx) * 4];
            canvas_.blend(x, y, {p[0], p[1], p[2], static_cast<uint8_t>(p[3] * opacity / 255)});
        }
    }
}

// A render texture's picture, centred on its origin; its sprite child adds nothing more.
bool SceneRenderer::drawRenderTexture(Node* node) {
    auto* texture = dynamic_cast<RenderTexture*>(node);
    if (!texture) {
        return false;
    }
    const Canvas& picture = texture->getCanvas();
    // The pixels are wrapped in a temporary Picture and do not go through the cache, so each draw
    // shows what the texture holds at that moment.
    Picture source{true, picture.pixels(), picture.width(), picture.height()};
    const float w = static_cast<float>(picture.width());
    const float h = static_cast<float>(picture.height());
    blitCell(source, Rect(0, 0, w, h), node->getNodeToWorldTransform(), Rect(-w / 2, -h / 2, w, h), false, false,
             node->getDisplayedOpacity());
    return true;
}

bool SceneRenderer::drawLayerColor(Node* node) {
    if (!dynamic_cast<LayerColor*>(node)) {
        return false;
    }
    // The layer is filled as its upright bounding box, which matches its shape as long as it is
    // not turned by an odd angle. The size is rounded up, so a width of 99.5 fills 100 columns.
    const Rect box = canvasBox(node->getNodeToWorldTransform(), Rect(Vec2(0, 0), node->getContentSize()));
    canvas_.fillRect(static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
                     static_cast<int>(std::ceil(box.size.width)), static_cast<int>(std::ceil(box.size.height)),
                     tint(node->getDisplayedColor(), node->getDisplayedOpacity()));
    return true;
}

bool SceneRenderer::drawSprite(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) {
        return false;
    }
    if (auto* owner = dynamic_cast<RenderTexture*>(node->getParent()); owner && owner->getSprite() == sprite) {
        return true;  // drawn with its render texture
    }
    Texture2D* texture = sprite->getTexture();
    const bool real = texture && !sprite->isPlaceholder();
    const Picture* source = real ? &picture(texture->getPath()) : nullptr;
    if (!source || !source->ok) {
        // Without a usable picture, a sprite that names a source or is a placeholder gets an
        // outline with the file's base name, and one with neither stays blank.
        if (!sprite->getSourceName().empty() || sprite->isPlaceholder()) {
            drawOutline(node, kPlaceholder, baseName(sprite->getSourceName()));
        }
        return true;
    }
    const Rect& rect = sprite->getTextureRect();
    Rect cell = rect;
    // The texture rectangle gives the upright size, while a turned entry lies on the sheet with
    // its sides swapped: a 40 x 60 rectangle is read from a 60 x 40 cell at the same origin.
    if (sprite->isTextureRectRotated()) {
        cell.size = Size(rect.size.height, rect.size.width);
    }
    // A trimmed sheet entry covers only part of the untrimmed box, shifted by its offset from the centre.
    const Size& full = node->getContentSize();
    const Vec2& offset = sprite->getOffsetPosition();
    // For a 100 x 100 node with a 60 x 80 rectangle and offset (5, -3), the box starts at (20 + 5,
    // 10 - 3) = (25, 7). The upright size is used here even for a turned entry, since blitCell
    // does the turning.
    const Rect box((full.width - rect.size.width) / 2 + offset.x, (full.height - rect.size.height) / 2 + offset.y,
                   rect.size.width, rect.size.height);
    blitCell(*source, cell, node->getNodeToWorldTransform(), box,
             sprite->isFlippedX(), sprite->isFlippedY(), node->getDisplayedOpacity(), sprite->isTextureRectRotated());
    return true;
}

bool SceneRenderer::drawLabel(Node* node) {
    auto* label = dynamic_cast<Label*>(node);
    if (!label) {
        return false;
    }
    const TextLayout& layout = label->getLayout();
    const AffineTransform toWorld = node->getNodeToWorldTransform();
    auto* field = dynamic_cast<TextFieldTTF*>(node);
    Color3B colour = node->getDisplayedColor();
    uint8_t alpha = node->getDisplayedOpacity();
    // An empty text field takes this colour as it is, without mixing in the node's own, and keeps
    // the node's displayed opacity.
    if (field && field->getString().empty()) {
        const Color4B& hint = field->getColorSpaceHolder();
        colour = Color3B(hint.r, hint.g, hint.b);
    } else if (label->getKind() == Label::Kind::SystemFont) {
        // A system font label multiplies its text colour into the displayed one: 200 with 128
        // gives 100. Other kinds use the displayed colour alone.
        const Color4B& text = label->getTextColor();
        colour = Color3B(static_cast<uint8_t>(colour.r * text.r / 255), static_cast<uint8_t>(colour.g * text.g / 255),
                         static_cast<uint8_t>(colour.b * text.b / 255));
        alpha = static_cast<uint8_t>(alpha * text.a / 255);
    }
    const float height = label->getContentSize().height;
    const float lineHeight = layout.lineHeight;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLayout::Line& line = layout.lines[i];
        // Lines are counted down from the top while node y grows upwards: with a height of 60 and
        // lines of 20, the middles are at 50, 30 and 10.
        const float middle = height - lineHeight * (static_cast<float>(i) + 0.5f);
        const Vec2 left = toCanvas(toWorld.apply(Vec2(line.x, middle)));
        const Vec2 right = toCanvas(toWorld.apply(Vec2(line.x + line.width, middle)));
        const Vec2 up = toCanvas(toWorld.apply(Vec2(line.x, middle + lineHeight)));
        // The distance between two points one line apart gives the line height in canvas pixels,
        // whichever way the node is turned or scaled.
        const float pixelsHigh = std::hypot(up.x - left.x, up.y - left.y);
        // The font only grows in whole steps, so the height is rounded to the nearest multiple and
        // never below 1; very small labels come out larger than their line.
        const int pixel = std::max(1, static_cast<int>(std::lround(pixelsHigh / (TinyFont::kLineHeight + 1))));
        const int width = Canvas::textWidth(line.text, pixel);
        // The built-in font is not as wide as the laid out text, so the line is aligned again
        // within its span. From 100 to 200 with 60 pixels of text, it starts at 100, at 120 when
        // centred and at 140 when right aligned.
        float x = left.x;
        if (label->getHorizontalAlignment() == TextHAlignment::Center) {
            x = (left.x + right.x - static_cast<float>(width)) / 2;
        } else if (label->getHorizontalAlignment() == TextHAlignment::Right) {
            x = right.x - static_cast<float>(width);
        }
        // left.y is the middle of the line, so the glyphs start half their height above it. The
        // text itself is drawn level even when the node is turned.
        const float y = left.y - static_cast<float>(TinyFont::kGlyphHeight * pixel) / 2;
        canvas_.text(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), line.text, tint(colour, alpha),
                     pixel);
    }
    return true;
}

bool SceneRenderer::drawLabelAtlas(Node* node) {
    auto* atlas = dynamic_cast<LabelAtlas*>(node);
    if (!atlas) {
        return false;
    }
    Texture2D* texture = atlas->getTexture();
    const Picture* source = texture && !texture->isPlaceholder() ? &picture(texture->getPath()) : nullptr;
    // Without its picture the atlas shows its string as a caption, so the value can still be read
    // when the box has room for it.
    if (!source || !source->ok) {
        drawOutline(node, kPlaceholder, atlas->getString());
        return true;
    }
    const AffineTransform toWorld = node->getNodeToWorldTransform();
    // The smaller of the two counts is used, so the loop never runs past the stored quads.
    const size_t count = std::min(atlas->getQuadsToDraw(), atlas->quads().size());
    for (size_t i = 0; i < count; ++i) {
        const LabelAtlas::Quad& quad = atlas->quads()[i];
        // Each quad has its own cell and its own box in node space. Its alpha is multiplied with
        // the node's opacity: 128 and 128 give 64.
        blitCell(*source, quad.texture, toWorld, quad.vertices, false, false,
                 static_cast<uint8_t>(node->getDisplayedOpacity() * quad.color.a / 255));
    }
    return true;
}

bool SceneRenderer::drawSkeleton(Node* node) {
    auto* skeleton = dynamic_cast<SkeletonAnimation*>(node);
    if (!skeleton) {
        return false;
    }
    // The skeleton is shown as a frame centred on the node's origin, not as a pose: a size of 200
    // x 300 covers -100 to 100 and -150 to 150 in node space.
    const Size size = skeleton->getSkeletonSize();
    const AffineTransform toWorld = node->getNodeToWorldTransform();
    const Rect box = canvasBox(toWorld, Rect(-size.width / 2, -size.height / 2, size.width, size.height));
    canvas_.strokeRect(static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
                       static_cast<int>(box.size.width), static_cast<int>(box.size.height), kSkeleton);
    std::string caption = baseName(skeleton->getSkeletonFile());
    // With an entry on track 0 the caption reads like hero:walk; without one it is just the file's
    // base name.
    if (const TrackEntry* entry = skeleton->getCurrent(0)) {
        caption += ":" + entry->getAnimationName();
    }
    drawCaption(static_cast<int>(box.origin.x) + 2, static_cast<int>(box.origin.y) + 2, caption, kSkeleton);
    return true;
}

bool SceneRenderer::drawDrawNode(Node* node) {
    auto* draw = dynamic_cast<DrawNode*>(node);
    if (!draw) {
        return false;
    }
    const AffineTransform toWorld = node->getNodeToWorldTransform();
    const uint8_t opacity = node->getDisplayedOpacity();
    // Command points are in node space; every shape below passes them through this transform or
    // through canvasBox.
    auto at = [&](const Vec2& p) { return toCanvas(toWorld.apply(p)); };
    auto line = [&](const Vec2& a, const Vec2& b, Rgba colour) {
        const Vec2 p = at(a);
        const Vec2 q = at(b);
        canvas_.line(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(q.x), static_cast<int>(q.y), colour);
    };
    for (const auto& command : draw->getCommands()) {
        const Rgba fill = fromColor4F(command.fill, opacity);
        const auto& pts = command.points;
        switch (command.shape) {
            case DrawNode::Shape::Segment:
            case DrawNode::Shape::Line:
                // Both shapes need two points in the command and come out one pixel wide at any
                // scale.
                line(pts[0], pts[1], fill);
                break;
            case DrawNode::Shape::Dot: {
                const Rect box = canvasBox(toWorld, Rect(pts[0].x - command.radius, pts[0].y - command.radius,
                                                         2 * command.radius, 2 * command.radius));
                // A dot is drawn as a square. The lower limit of 1 keeps small dots visible, as a
                // width of 0.6 would otherwise be cut to 0.
                canvas_.fillRect(static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
                                 std::max(1, static_cast<int>(box.size.width)),
                                 std::max(1, static_cast<int>(box.size.height)), fill);
                break;
            }
            case DrawNode::Shape::Circle:
                // The circle is 32 chords, the last of which ends at a full turn and closes it.
                // Their ends are transformed one by one, so an unevenly scaled node gives an
                // ellipse.
                for (int k = 0; k < 32; ++k) {
                    const float a0 = static_cast<float>(k) * 6.2831853f / 32;
                    const float a1 = static_cast<float>(k + 1) * 6.2831853f / 32;
                    line(Vec2(pts[0].x + command.radius * std::cos(a0), pts[0].y + command.radius * std::sin(a0)),
                         Vec2(pts[0].x + command.radius * std::cos(a1), pts[0].y + command.radius * std::sin(a1)), fill);
                }
                break;
            case DrawNode::Shape::Rect:
            case DrawNode::Shape::SolidRect: {
                // The corners run round the rectangle, so joining each to the next gives the four
                // sides.
                const std::vector<Vec2> corners = {pts[0], Vec2(pts[1].x, pts[0].y), pts[1], Vec2(pts[0].x, pts[1].y)};
                if (command.shape == DrawNode::Shape::SolidRect) {
                    // The two points may be any opposite corners, hence the smaller coordinate for
                    // the origin and the absolute difference for the size.
                    const Rect box = canvasBox(toWorld, Rect(std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y),
                                                             std::abs(pts[1].x - pts[0].x), std::abs(pts[1].y - pts[0].y)));
                    canvas_.fillRect(static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
                                     static_cast<int>(box.size.width), static_cast<int>(box.size.height), fill);
                } else {
                    for (size_t i = 0; i < 4; ++i) line(corners[i], corners[(i + 1) % 4], fill);
                }
                break;
            }
            case DrawNode::Shape::Polygon: {
                // Two points enclose no area and fill nothing, but they can still get a border
                // line.
                if (pts.size() < 2) break;
                std::vector<Vec2> onCanvas;
                float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
                for (const auto& p : pts) {
                    onCanvas.push_back(at(p));
                    left = std::min(left, onCanvas.back().x);
                    right = std::max(right, onCanvas.back().x);
                    top = std::min(top, onCanvas.back().y);
                    bottom = std::max(bottom, onCanvas.back().y);
                }
                // Each pixel centre in the polygon's bounding box is tested, after clipping to the
                // canvas. The ends are inclusive here, so they stop at height - 1 and width - 1.
                for (int y = std::max(0, static_cast<int>(top)); y <= std::min(canvas_.height() - 1, static_cast<int>(bottom)); ++y) {
                    for (int x = std::max(0, static_cast<int>(left)); x <= std::min(canvas_.width() - 1, static_cast<int>(right)); ++x) {
                        if (insidePolygon(onCanvas, x + 0.5f, y + 0.5f)) canvas_.blend(x, y, fill);
                    }
                }
                // The border comes after the fill so that it lies on top; the modulo joins the
                // last point back to the first.
                if (command.borderWidth > 0) {
                    const Rgba border = fromColor4F(command.border, opacity);
                    for (size_t i = 0; i < pts.size(); ++i) line(pts[i], pts[(i + 1) % pts.size()], border);
                }
                break;
            }
        }
    }
    return true;
}

void SceneRenderer::drawOutline(Node* node, Rgba colour, const std::string& caption) {
    const AffineTransform toWorld = node->getNodeToWorldTransform();
    const Size& size = node->getContentSize();
    const Vec2 corners[] = {Vec2(0, 0), Vec2(size.width, 0), Vec2(size.width, size.height), Vec2(0, size.height)};
    // The colour is faded before anything is drawn, so the caption fades with the outline.
    colour.a = static_cast<uint8_t>(colour.a * node->getDisplayedOpacity() / 255);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toCanvas(toWorld.apply(corners[i]));
        const Vec2 q = toCanvas(toWorld.apply(corners[(i + 1) % 4]));
        canvas_.line(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(q.x), static_cast<int>(q.y), colour);
    }
    const Rect box = canvasBox(toWorld, Rect(Vec2(0, 0), size));
    // The caption is left out when the box is lower than one text line or narrower than two
    // characters; longer texts may still run past its right edge.
    if (!caption.empty() && box.size.height >= TinyFont::kLineHeight && box.size.width >= 2 * TinyFont::kAdvance) {
        drawCaption(static_cast<int>(box.origin.x) + 2, static_cast<int>(box.origin.y) + 2, caption, colour);
    }
}

void SceneRenderer::drawCaption(int x, int y, const std::string& text, Rgba colour) {
    // The dark backing has to be painted before the text, and it starts one pixel further up and
    // left to leave a margin. Its alpha is fixed and does not follow the node's opacity.
    canvas_.fillRect(x - 1, y - 1, Canvas::textWidth(text) + 1, TinyFont::kLineHeight, {0, 0, 0, 140});
    canvas_.text(x, y, text, colour);
}

}  // namespace engine
