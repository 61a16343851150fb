/*
 * Holds the preload lists as compile-time data, each group pairing image names with plist names. A
 * name carries a folder kind instead of a full path, so one group can serve several venues, each
 * resolving it against its own folder. Because the groups are constant expressions, they are ready
 * before the static venue tables are constructed and read them.
 */
#pragma once

#include <span>

// What each venue's loading scene preloads, in loading order. A name lies in the venue's own folder,
// in its skeleton subfolder (the texture pages of its symbol animations), or in the first tournament
// venue's folder, which the second tournament venue shares.
namespace venuetables {

// A new kind also needs handling wherever names are turned into paths.
enum class Under { own, skeleton, tournament };

// The pointer is not owned, which suits the string literals used below; file may include a
// subfolder, as bonus/items.png does.
struct Name {
    Under under;
    const char* file;
};

// The spans only view the arrays in detail, which live as long as the program, so copying a group
// is cheap and leaves nothing dangling.
struct PreloadGroup {
    std::span<const Name> images;
    std::span<const Name> plists;
};

constexpr Name own(const char* file) { return {Under::own, file}; }
constexpr Name skeleton(const char* file) { return {Under::skeleton, file}; }
constexpr Name tournament(const char* file) { return {Under::tournament, file}; }

namespace detail {

// Four venues share this list, so a name added here must exist in the folder of each.
inline constexpr Name kCircusTroupeImages[] = {
    own("gamebg1.png"), own("gamebg2.png"),
    skeleton("bonus.png"), skeleton("edge.png"), skeleton("jackpot.png"), skeleton("scatter.png"),
    skeleton("wild.png"), skeleton("wild2.png"),
    own("button.png"), own("items.png"), own("paytable.png"), own("paytable_bg.png"),
};
// The one image list without paytable_bg.png.
inline constexpr Name kArcadeGameImages[] = {
    own("gamebg1.png"), own("gamebg2.png"),
    skeleton("bonus.png"), skeleton("jackpot.png"), skeleton("scatter.png"), skeleton("wild.png"),
    skeleton("cat.png"), skeleton("cat2.png"), skeleton("bigEdge.png"), skeleton("bigEdge2.png"),
    own("button.png"), own("items.png"), own("paytable.png"),
};
inline constexpr Name kCinemaImages[] = {
    own("gamebg1.png"), own("gamebg2.png"), own("items.png"), own("button.png"), own("paytable.png"),
    own("paytable_bg.png"),
};
// Six venues share this list; a file that only one of them has needs a separate group.
inline constexpr Name kFruitMachineImages[] = {
    own("gamebg1.png"), own("gamebg2.png"),
    skeleton("bonus.png"), skeleton("jackpot.png"), skeleton("scatter.png"), skeleton("wild.png"),
    own("items.png"), own("button.png"), own("paytable.png"), own("paytable_bg.png"),
};
inline constexpr Name kNightClubImages[] = {
    own("gamebg1.png"), own("gamebg2.png"),
    skeleton("bonus.png"), skeleton("jackpot.png"), skeleton("scatter.png"), skeleton("wild.png"),
    skeleton("bigEdge.png"), skeleton("bigEdge2.png"),
    own("button.png"), own("items.png"), own("paytable.png"), own("paytable_bg.png"),
};
// Lists no gamebg images, in step with venue 6's table, which makes no setBackdrops call.
inline constexpr Name kCasinoImages[] = {
    own("paytable.png"), own("paytable_bg.png"), own("cards.png"), own("button.png"),
};
// The same as kNightClubImages plus bigEdge3.png.
inline constexpr Name kEgyptImages[] = {
    own("gamebg1.png"), own("gamebg2.png"),
    skeleton("bonus.png"), skeleton("jackpot.png"), skeleton("scatter.png"), skeleton("wild.png"),
    skeleton("bigEdge.png"), skeleton("bigEdge2.png"), skeleton("bigEdge3.png"),
    own("button.png"), own("items.png"), own("paytable.png"), own("paytable_bg.png"),
};
inline constexpr Name kCruiseShipImages[] = {
    own("gamebg1.png"), own("gamebg2.png"),
    skeleton("bonus.png"), skeleton("jackpot.png"), skeleton("scatter.png"), skeleton("wild.png"),
    own("items.png"), own("button.png"), own("bonus/items.png"), own("paytable.png"), own("paytable_bg.png"),
};
// The same as kCircusTroupeImages without jackpot.png.
inline constexpr Name kChampion00Images[] = {
    own("gamebg1.png"), own("gamebg2.png"),
    skeleton("bonus.png"), skeleton("edge.png"), skeleton("scatter.png"), skeleton("wild.png"),
    skeleton("wild2.png"),
    own("button.png"), own("items.png"), own("paytable.png"), own("paytable_bg.png"),
};
// Only the button sheet comes from the first tournament venue; the other names resolve to this
// venue's own folders.
inline constexpr Name kChampion01Images[] = {
    own("gamebg1.png"), own("gamebg2.png"),
    skeleton("bonus.png"), skeleton("scatter.png"), skeleton("wild.png"),
    own("items.png"), tournament("button.png"), own("paytable.png"), own("paytable_bg.png"),
};

// Every plist has an image of the same base name in the lists it is grouped with, and the two
// orders agree: button before items here, items before button in the next list.
inline constexpr Name kButtonFirstPlists[] = {own("button.plist"), own("items.plist"), own("paytable.plist")};
inline constexpr Name kItemsFirstPlists[] = {own("items.plist"), own("button.plist"), own("paytable.plist")};
inline constexpr Name kCasinoPlists[] = {own("paytable.plist"), own("cards.plist"), own("button.plist")};
// The subfolder keeps the two items sheets apart; each plist names the same folder as its image.
inline constexpr Name kCruiseShipPlists[] = {
    own("items.plist"), own("button.plist"), own("bonus/items.plist"), own("paytable.plist"),
};
// The button plist has to stay under tournament for as long as its image does, or the pair would
// come from different folders.
inline constexpr Name kChampion01Plists[] = {own("items.plist"), tournament("button.plist"), own("paytable.plist")};

}  // namespace detail

// Venues 0, 7, 12 and 15.
inline constexpr PreloadGroup circusTroupeGroup{detail::kCircusTroupeImages, detail::kButtonFirstPlists};
// Venue 1.
inline constexpr PreloadGroup arcadeGameGroup{detail::kArcadeGameImages, detail::kButtonFirstPlists};
// Venue 2.
inline constexpr PreloadGroup cinemaGroup{detail::kCinemaImages, detail::kItemsFirstPlists};
// Venues 3, 5, 9, 10, 13 and 14.
inline constexpr PreloadGroup fruitMachineGroup{detail::kFruitMachineImages, detail::kItemsFirstPlists};
// Venue 4.
inline constexpr PreloadGroup nightClubGroup{detail::kNightClubImages, detail::kButtonFirstPlists};
// Venue 6.
inline constexpr PreloadGroup casinoGroup{detail::kCasinoImages, detail::kCasinoPlists};
// Venue 8.
inline constexpr PreloadGroup egyptGroup{detail::kEgyptImages, detail::kButtonFirstPlists};
// Venue 11.
inline constexpr PreloadGroup cruiseShipGroup{detail::kCruiseShipImages, detail::kCruiseShipPlists};
// Venue 1000.
inline constexpr PreloadGroup champion00Group{detail::kChampion00Images, detail::kButtonFirstPlists};
// Venue 1001.
inline constexpr PreloadGroup champion01Group{detail::kChampion01Images, detail::kChampion01Plists};

}  // namespace venuetables
