#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Node.h"

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
class SpriteFrame;
}  // namespace engine

// One row of the ranking panel: the player's or a neighbour's rank, score, prize, name and avatar.
class RankingUser : public engine::Node {
public:
    static constexpr float _iconWidth = 60;
    static constexpr float _iconHeight = 66;

    static RankingUser* create();
    ~RankingUser() override;
    bool init() override;
    // Shows the row's data (hidden without any).
    void refresh();
    void scaleIcon();
    void resetIconFrame(engine::SpriteFrame* frame);

    // The picture of the rank circle for a rank, or null when the circle stays as it is (rank <= 0).
    static const char* circleImage(int rank, int paidRanks, bool self);
    static const char* backgroundImage(bool self, bool ranked);

    std::int32_t rowIndex = 0;
    std::int32_t rank = 0;
    double score = 0;
    std::int32_t prize = 0;
    bool self = false;
    bool hasData = false;
    bool facebook = false;
    std::string name;
    std::string facebookId;

    engine::Sprite* getBackground() const { return background; }
    engine::Sprite* getCircle() const { return circle; }
    engine::Label* getRankLabel() const { return rankLabel; }
    engine::Label* getScoreLabel() const { return scoreLabel; }
    engine::Label* getPrizeLabel() const { return prizeLabel; }
    engine::Label* getNameLabel() const { return nameLabel; }
    bool waitsForAvatar() const { return avatarListener != nullptr; }
    const std::string& backgroundName() const { return backgroundImageName; }
    const std::string& circleName() const { return circleImageName; }

private:
    void dropAvatarListener();

    engine::Sprite* background = nullptr;
    engine::Sprite* avatar = nullptr;
    engine::Sprite* circle = nullptr;
    engine::Label* rankLabel = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* prizeLabel = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::EventListenerCustom* avatarListener = nullptr;
    std::string backgroundImageName;
    std::string circleImageName;
};
