#pragma once

#include <set>
#include <string>

#include "platform/base/Ref.h"

namespace engine {
class SpriteFrame;
}

// The avatars of players bound to Facebook, kept as "<id>.jpg" under the download tree's "facebook/"
// folder. This is the least the tournament panels need: a picture on disk becomes a frame, one not
// on disk is noted as asked for, and whoever stores a picture calls pictureArrived so that the rows
// waiting on "facebookDownloadImage" + id take it. The download itself comes with the friends
// feature.
class FacebookAvatarManager : public engine::Ref {
public:
    static constexpr const char* kArrivedEvent = "facebookDownloadImage";
    // The stand-in pictures chosen from a name, "ms_person_<n>.png".
    static constexpr int kRandomAvatars = 6;

    static FacebookAvatarManager* getInstance();
    static void destroyInstance();

    // The frame of the picture when it is on disk; null (and the picture asked for) when not.
    engine::SpriteFrame* getAvatarFrame(const std::string& facebookId);
    // A stand-in picture that stays the same for a name.
    engine::SpriteFrame* getRandomAvatarFrame(const std::string& name);
    static std::string randomAvatarName(const std::string& name);

    // The picture of the id is on disk now: tells the listeners of "facebookDownloadImage" + id.
    void pictureArrived(const std::string& facebookId);
    static std::string arrivedEvent(const std::string& facebookId) { return kArrivedEvent + facebookId; }
    static std::string picturePath(const std::string& facebookId);

    const std::set<std::string>& askedFor() const { return asked; }

private:
    FacebookAvatarManager();
    static FacebookAvatarManager* _sharedInstance;
    std::set<std::string> asked;
};
