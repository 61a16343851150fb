#pragma once

#include "platform/scene/Node.h"

namespace com::brightharbor::lumenvale::dao::thrift {
class MissionNode;
class MissionStar;
}  // namespace com::brightharbor::lumenvale::dao::thrift

class MissionDialog2;

// The machine screen's mission badge: follows the current mission node while the player spins and
// says when the star in progress has reached its goal, which the win presentations then show.
class MissionSprite : public engine::Node {
public:
    using MissionNode = com::brightharbor::lumenvale::dao::thrift::MissionNode;
    using MissionStar = com::brightharbor::lumenvale::dao::thrift::MissionStar;

    static MissionSprite* create();

    bool init() override;
    // Shows the node's star in progress; `force` and `refresh` are for the badge's looks and the
    // open dialog.
    virtual void updateInfo(MissionNode& node, bool force, bool refresh);

    // The progress of a star: what its tasks reached and what they need.
    struct Progress {
        long long reached = 0;
        long long required = 0;
    };
    static Progress progressOf(const MissionStar& star);

    MissionDialog2* dialog = nullptr;  // the screen's, may be null
    bool complete = false;
    int lastCup = 0;
    // Starts out of range, so that the first update never counts as progress.
    float lastPercent = 1000;

    // The required count of a star none of whose tasks has started.
    static constexpr long long kNothingStarted = 999999;
};
