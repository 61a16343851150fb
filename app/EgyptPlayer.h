#pragma once

#include <functional>
#include <string>

class EgyptBonusView;

// The bonus player of the Egypt catch game: one finger held low on the screen steers the character
// under the lowest falling item that is not a bomb, or, with none, under the lowest item. It moves
// once per frame, as the run steps the game's clock, and says which item it goes for.
class EgyptPlayer {
public:
    using Sink = std::function<void(const std::string& line)>;

    explicit EgyptPlayer(Sink sink) : sink_(std::move(sink)) {}
    ~EgyptPlayer() { lift(); }
    EgyptPlayer(const EgyptPlayer&) = delete;
    EgyptPlayer& operator=(const EgyptPlayer&) = delete;

    // One frame's move over the game on screen.
    void steer(EgyptBonusView* view);
    // The finger leaves the screen.
    void lift();

    // The item the player goes for: its pool slot, or -1 when none falls.
    static int chooseItem(const EgyptBonusView* view);
    // Where the character must stand for an item at x to fall into its catch box.
    static float standingFor(const EgyptBonusView* view, float x);

private:
    static constexpr int kFinger = 0;
    // How far the finger slides in a frame.
    static constexpr float kSlide = 12;

    Sink sink_;
    bool down_ = false;
    float fingerX_ = 0;
    int aimed_ = -1;
};
