/*
 * Adds fixed tables of file names to the caller's image and sheet lists. Each table row says which
 * of the two lists it belongs to, and append() puts the folder in front and sorts the row into
 * that list. Nothing is loaded here and no duplicates are filtered out, so a second call on the
 * same lists adds the names again.
 */
#include "machine/loading/ResourceUtil.h"

namespace {

// The closing slash is needed, since the prefix is joined to the name as it is: "game/all/" and
// "levelup/lv.png" give "game/all/levelup/lv.png".
constexpr const char* kAllFolder = "game/all/";

enum class List { image, plist };

struct Entry {
    const char* name;
    List list;
};

// Under "game/all/", in loading order.
constexpr Entry kShared[] = {
    {"bonus/bs_center.png", List::image},
    {"bonus/bs_icon.png", List::image},
    {"bonus/bs_left.png", List::image},
    {"bonus/bs_right.png", List::image},
    {"bonus/bs_text.png", List::image},
    {"5lian/5ofakind.png", List::image},
    {"freespin/freespin.png", List::image},
    {"freespin/freespin_number.png", List::image},
    {"freespin/freespinb.png", List::image},
    {"bigwin/bigwin1.png", List::image},
    {"bigwin/bigwinnum.png", List::image},
    {"bigwin/bigwinnum.plist", List::plist},
    {"jackpot/jackpot1.png", List::image},
    {"jackpot/jackpot12.png", List::image},
    {"megawin/megawin1.png", List::image},
    {"megawin/megawin12.png", List::image},
    {"levelup/levelup.png", List::image},
    {"levelup/levelup.plist", List::plist},
    {"levelup/lv.png", List::image},
    {"levelup/lv_scene.png", List::image},
    {"levelup/lv_trip.png", List::image},
    {"levelup/lv_num.png", List::image},
    {"levelup/lv_num.plist", List::plist},
    {"specialwin/special_win.png", List::image},
    {"specialwin/fruitswin1.png", List::image},
};

// At the top of the search paths, after the shared folder's.
constexpr Entry kUnprefixed[] = {
    {"jackpot.png", List::image},
    {"jackpot.plist", List::plist},
    {"mission/ms_dialog_bg.png", List::image},
    {"mission/glow.png", List::image},
    {"mission/ms_complete_top.png", List::image},
    {"mission/ms_complete_top2.png", List::image},
};

// Under "game/all/": the tournament venues' ranking panel.
constexpr Entry kChampion[] = {
    {"champion/champion_ranking.png", List::image},
    {"champion/champion_ranking.plist", List::plist},
};

// Under "game/all/": the experience words of the experience venues.
constexpr Entry kHasExp[] = {
    {"hasexp/hasexp.png", List::image},
    {"hasexp/hasexp.plist", List::plist},
    {"hasexp/xp_num.png", List::image},
    {"hasexp/xp_num.plist", List::plist},
};

// N is deduced from the table, so a new row needs no count changed elsewhere.
template <std::size_t N>
void append(const Entry (&entries)[N], const char* prefix, std::vector<std::string>& images,
            std::vector<std::string>& plists) {
    // The choice yields a reference to one of the caller's lists, and table order is kept within
    // each.
    for (const Entry& e : entries) (e.list == List::image ? images : plists).push_back(std::string(prefix) + e.name);
}

}  // namespace

void ResourceUtil::loadAllOtherImage(std::vector<std::string>& images, std::vector<std::string>& plists, int sceneId) {
    append(kShared, kAllFolder, images, plists);
    append(kUnprefixed, "", images, plists);
    // Ids without a case get 27 images and 4 sheets; 1000 and 1001 get 28 and 5, and 2 and 5 get
    // 29 and 6.
    switch (sceneId) {
        case 1000:
        case 1001: append(kChampion, kAllFolder, images, plists); break;
        case 2:
        case 5: append(kHasExp, kAllFolder, images, plists); break;
        default: break;
    }
}
