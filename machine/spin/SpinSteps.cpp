/*
 * Holds the music fade and the result preparation for spins, working on the shared MusicPlayer,
 * NetworkData and evaluator.
 */
#include "machine/spin/SpinSteps.h"

#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "machine/catalog/SceneType.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/evaluator/SpinReplyCheck.h"
#include "net/NetworkData.h"
#include "platform/scene/Node.h"

namespace {

constexpr int kMusicFadeTag = 0x5e1;
constexpr int kCascadeVenue = 9;

}  // namespace

namespace spinsteps {

void fadeMusic(engine::Node* screen, float from, float to, float seconds) {
    // The tag finds the earlier fade; left running, both would set the volume each frame.
    screen->stopActionByTag(kMusicFadeTag);
    auto* fade = DynamicNumber<float>::create(seconds, from, to, [](float volume) {
        MusicPlayer::getInstance()->setBackgroundMusicVolume(volume);
    });
    fade->setTag(kMusicFadeTag);
    screen->runAction(fade);
}

void fitAndClassify() {
    // The reels and the presentations read only results of the venue's own shape.
    if (const auto reply = NetworkData::spinResponse) {
        const auto& chain = NetworkData::spinResponseList;
        if (SceneType::_currentPtr->id == kCascadeVenue && chain && !chain->responseList.empty()) {
            // Fitting precedes the copy, so the front result is already in shape. The assignment
            // writes into the shared reply object, not a new one.
            SpinReplyCheck::fit(*chain);
            *reply = chain->responseList.front();
        } else {
            SpinReplyCheck::fit(*reply);
        }
    }
    // Runs even when no reply is cached.
    EvaluatorImpl::Instance->anlyze();
}

}  // namespace spinsteps
