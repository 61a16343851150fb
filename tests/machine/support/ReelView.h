#pragma once

#include <string>
#include <vector>

#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "machine/view/GameBaseView.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"

namespace lvtest {

// A screen with the layers the reels draw into, placed as the machine screens place them, that also
// writes down the hooks of the card and tournament screens.
class ReelView : public GameBaseView {
public:
    static ReelView* create(GameBaseControl* control) {
        return engine::made(new ReelView(), [control](ReelView* v) { return v->init() && v->initWithControl(control); });
    }
    bool initWithControl(GameBaseControl* owner) override {
        GameBaseView::initWithControl(owner);
        winLabel = engine::Label::create();
        addChild(winLabel);
        const SourceTable& table = *SceneType::_currentPtr->sourceTable;
        for (int rows = 3; rows <= 5; ++rows) {
            engine::Node* layer = engine::Node::create();
            layer->setPosition(table.layout[static_cast<std::size_t>(1 + rows)] + ScreenAdapter::detail::s_offset);
            addChild(layer);
            reelLayers[static_cast<std::size_t>(rows)] = layer;
        }
        // The big-icon block lies on its own layer, whose rest rows meet the row layers' cells.
        if (SceneType::_currentPtr->bigIconType > 0) {
            engine::Node* block = engine::Node::create();
            block->setPosition(table.layout[1] + ScreenAdapter::detail::s_offset);
            addChild(block);
            reelLayers[0] = block;
        }
        effectLayer = engine::Node::create();
        addChild(effectLayer, 20);
        return true;
    }
    void onSpinStart() override { calls.push_back("onSpinStart"); }
    void onSpinFinished() override { calls.push_back("onSpinFinished"); }
    void enableFlip() override { calls.push_back("enableFlip"); }
    void sendJumpRequest() override { calls.push_back("sendJumpRequest"); }
    void reScheduleRefresh() override { calls.push_back("reScheduleRefresh"); }

    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    std::vector<std::string> calls;
};

}  // namespace lvtest
