/*
 * Declares a leader row that is created once and refilled through reset, possibly while it still
 * waits for a picture.
 */
#pragma once

#include <string>

#include "platform/scene/Node.h"

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
class SpriteFrame;
}  // namespace engine

// One of the three leaders: name, avatar, score and prize.
class ChampionTop3Item : public engine::Node {
public:
    static ChampionTop3Item* create();
    ~ChampionTop3Item() override;
    bool init() override;
    void reset(int rank, std::string name, std::string facebookId, long long prize, double score);

    engine::Label* getNameLabel() const { return nameLabel; }
    engine::Label* getScoreLabel() const { return scoreLabel; }
    engine::Label* getPrizeLabel() const { return prizeLabel; }
    bool waitsForAvatar() const { return avatarListener != nullptr; }

private:
    // Null means keep the picture and only fit its size.
    void setAvatar(engine::SpriteFrame* frame);
    void dropAvatarListener();

    engine::Label* nameLabel = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* prizeLabel = nullptr;
    engine::Sprite* avatar = nullptr;
    // Set only while the player's picture is awaited; the row owns one reference to it.
    engine::EventListenerCustom* avatarListener = nullptr;
};
