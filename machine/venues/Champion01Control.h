#pragma once

#include "machine/control/AbstractControl.h"

// The machine of tournament venue 1001, assembled from its composition row. Every touch first closes
// the tournament screen's ranking panel, then is judged as the reel machines judge it.
class Champion01Control : public AbstractControl {
public:
    static constexpr const char* kRankCloseEvent = "champRankClose";

    static Champion01Control* create();
    ~Champion01Control() override;

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
};
