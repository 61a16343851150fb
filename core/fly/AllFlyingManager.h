#pragma once

#include "platform/scene/Node.h"

class FlyingDiamond;
class FlyingGold;

// The layer of the coin and diamond flights, one from log-in to the next start-up; each scene borrows
// it. Detached, its flights pause and go on in the next scene.
class AllFlyingManager : public engine::Node {
public:
    static AllFlyingManager* getInstance();
    // The current instance, without making one.
    static AllFlyingManager* peekInstance() { return _sharedInstance; }
    // Releases the current instance; the next getInstance builds a fresh one.
    static void destroyInstance();
    ~AllFlyingManager() override;
    bool init() override;

    void setParentAndzOrder(engine::Node* parent, int zOrder);
    void resetParentAndzOrder();

    FlyingGold* getFlyingGold() const { return gold; }
    FlyingDiamond* getFlyingDiamond() const { return diamond; }

    std::string getDescription() const override { return "AllFlyingManager"; }

protected:
    AllFlyingManager();

private:
    static AllFlyingManager* _sharedInstance;
    FlyingGold* gold = nullptr;        // child, retained
    FlyingDiamond* diamond = nullptr;  // child, retained
};
