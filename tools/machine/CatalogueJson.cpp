/*
 * Turns the static venue tables into one JSON text in two stages. catalogueJson has a Builder make
 * rapidjson values out of the places, layouts, venues, bets and experience curves, with one
 * Document's allocator behind them, and writeValue then lays that tree out as text by its own
 * line-breaking rules. Two pieces of global state are touched on the way: the current venue, which
 * Builder::venue moves and does not put back, and UserData::useNewExperience, which thresholds
 * flips and restores. Because of the first, Builder::current has to run before the first call of
 * Builder::venue.
 */
#include "tools/machine/CatalogueJson.h"

#include <map>
#include <span>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/data/UserData.h"
#include "machine/catalog/LineTable.h"
#include "machine/catalog/PlaceType.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"
#include "machine/catalog/SourceTable.h"

namespace {

using rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

// The names the statics have in the code, which the records do not carry.
const std::map<const SceneType*, const char*> kVenueNames = {
    {&SceneType::CircusTroupe, "CircusTroupe"}, {&SceneType::ArcadeGame, "ArcadeGame"},
    {&SceneType::Cinema, "Cinema"},             {&SceneType::FruitMachine, "FruitMachine"},
    {&SceneType::NightClub, "NightClub"},       {&SceneType::Gymnasium, "Gymnasium"},
    {&SceneType::Casino, "Casino"},             {&SceneType::WineBar, "WineBar"},
    {&SceneType::Egypt, "Egypt"},               {&SceneType::Ninja, "Ninja"},
    {&SceneType::Aquarium, "Aquarium"},         {&SceneType::CruiseShip, "CruiseShip"},
    {&SceneType::Champion00, "Champion00"},     {&SceneType::Champion01, "Champion01"},
    {&SceneType::Carnie, "Carnie"},             {&SceneType::Supermarket, "Supermarket"},
    {&SceneType::Garden, "Garden"},             {&SceneType::Blackmarket, "Blackmarket"},
};

// The order here is the order of the "places" array in the output.
const PlaceType* const kPlaces[] = {&PlaceType::LUMENVALE, &PlaceType::MISSION, &PlaceType::GAME_SCENE,
                                    &PlaceType::BONUS_GAME, &PlaceType::MINI_GAME};

// Gives the order of the "layouts" array. A venue refers to its layout by name only, so a layout
// has to be listed here for its pay lines to appear in the document.
const SlotType* const kLayouts[] = {&SlotType::A3X3, &SlotType::A3X5, &SlotType::A4X5, &SlotType::A5X5,
                                    &SlotType::A34443, &SlotType::A34543, &SlotType::A35553};

// Builds the values of one document.
class Builder {
public:
    explicit Builder(Allocator& allocator) : a_(allocator) {}

    // Copies the characters into the document's allocator, so a temporary or a local such as the
    // digits in layout may end before the document is written.
    Value text(const std::string& s) { return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a_); }

    // Takes anything a range-for can walk, C arrays and vectors alike. The element type picks the
    // Value constructor, so integers stay integers in the text.
    template <class Range>
    Value numbers(const Range& range) {
        Value out(rapidjson::kArrayType);
        for (const auto& n : range) out.PushBack(Value(n), a_);
        return out;
    }

    Value texts(const std::vector<std::string>& list) {
        Value out(rapidjson::kArrayType);
        for (const std::string& s : list) out.PushBack(text(s), a_);
        return out;
    }

    Value points(std::span<const engine::Vec2> list) {
        Value out(rapidjson::kArrayType);
        // Each point becomes an array [x, y]. The outer array therefore holds arrays, not numbers,
        // and writeValue gives each point a line of its own.
        for (const engine::Vec2& p : list) {
            Value point(rapidjson::kArrayType);
            point.PushBack(static_cast<double>(p.x), a_).PushBack(static_cast<double>(p.y), a_);
            // PushBack moves the value and leaves point null, which is why a fresh one is made for
            // each turn of the loop. AddMember empties a named value passed to it in the same way.
            out.PushBack(point, a_);
        }
        return out;
    }

    Value place(const PlaceType& p) {
        Value out(rapidjson::kObjectType);
        out.AddMember("type", p.type, a_).AddMember("name", text(p.name), a_).AddMember("idBase", p.idBase, a_);
        return out;
    }

    // Each pay line as its row indices run together, reel 0 first.
    Value layout(const SlotType& s) {
        Value lines(rapidjson::kArrayType);
        for (const LineTable::Line& line : s.lineTable) {
            std::string digits;
            // One character per reel, so a row index has to be 0 to 9. With three reels and the
            // rows 0, 1, 2 the line becomes "012"; entries of the line past reelCount are not
            // written.
            for (int reel = 0; reel < s.reelCount; ++reel) digits += static_cast<char>('0' + line[reel]);
            lines.PushBack(text(digits), a_);
        }
        Value out(rapidjson::kObjectType);
        out.AddMember("id", s.id, a_)
            .AddMember("name", text(s.name), a_)
            .AddMember("reelCount", s.reelCount, a_)
            .AddMember("rowsPerReel", numbers(s.rowsPerReel), a_)
            .AddMember("lineCount", static_cast<int>(s.lineTable.size()), a_)
            .AddMember("lines", lines, a_);
        return out;
    }

    Value sourceTable(const SourceTable& t) {
        Value sounds(rapidjson::kObjectType);
        // The sounds keep the iteration order of the table. AddMember does not look for an
        // existing key, so the keys are as unique in the output as they are in t.sounds.
        for (const auto& [key, info] : t.sounds) {
            Value entry(rapidjson::kObjectType);
            entry.AddMember("path", text(info.path), a_)
                .AddMember("audioId", info.audioId, a_)
                .AddMember("releasable", info.releasable, a_);
            sounds.AddMember(text(key), entry, a_);
        }
        Value out(rapidjson::kObjectType);
        out.AddMember("resourceDir", text(t.resourceDir), a_)
            .AddMember("images", texts(t.images), a_)
            .AddMember("plists", texts(t.plists), a_)
            .AddMember("backdropImage", text(t.backdropImage), a_)
            .AddMember("overlayImage", text(t.overlayImage), a_)
            .AddMember("backgroundAnimation", text(t.backgroundAnimation), a_)
            .AddMember("layout", points(t.layout), a_)
            .AddMember("anchors", points(t.anchors), a_)
            .AddMember("music", text(t.music), a_)
            .AddMember("soundCount", static_cast<int>(t.sounds.size()), a_)
            .AddMember("sounds", sounds, a_);
        return out;
    }

    // Makes the venue current to read the symbols it draws from.
    Value venue(const SceneType& v) {
        // Has to come before the read of _s_itemMapper, which is a static shared by the venues and
        // not a field of v. The venue stays current after the return.
        SceneType::setCurrentIndex(v.id);
        // Copies the first randomItemCount entries from where the mapper points. A mapper row is
        // 16 entries long, so a larger count would run past the row.
        std::vector<int> drawn(SceneType::_s_itemMapper, SceneType::_s_itemMapper + v.randomItemCount);
        // The lookup goes by address, not by id: a copy of a venue would not be found. A venue
        // with no entry in kVenueNames is written with the instance "?".
        const auto name = kVenueNames.find(&v);
        Value out(rapidjson::kObjectType);
        out.AddMember("id", v.id, a_)
            .AddMember("instance", text(name != kVenueNames.end() ? name->second : "?"), a_)
            .AddMember("lines", v.lines, a_)
            .AddMember("normalItemCount", v.normalItemCount, a_)
            .AddMember("specialItemCount", v.specialItemCount, a_)
            .AddMember("randomItemCount", v.randomItemCount, a_)
            .AddMember("bigIconType", v.bigIconType, a_)
            .AddMember("slotType", text(v.slotType->name), a_)
            .AddMember("world", SceneType::getWorldIdBySceneId(v.id), a_)
            .AddMember("randomItems", numbers(drawn), a_);
        if (v.sourceTable) {
            out.AddMember("sourceTable", sourceTable(*v.sourceTable), a_);
        } else {
            // A default Value is JSON null. The key is written in both cases, so a reader can tell
            // a venue without a table from a missing field.
            out.AddMember("sourceTable", Value(), a_);
        }
        return out;
    }

    Value current() {
        // Recovers the row from the pointer: its distance from the start of the table, divided by
        // the 16 entries of a row. A pointer 32 entries in is row 2, which is written as 8, the
        // same number itemMapper gives that row as its normalItemCount.
        const int row = static_cast<int>((SceneType::_s_itemMapper - SceneType::itemMapperTable[0]) / 16);
        Value out(rapidjson::kObjectType);
        out.AddMember("index", SceneType::getCurrentIndex(), a_)
            .AddMember("venue", SceneType::_currentPtr->id, a_)
            .AddMember("itemMapperRow", row + 6, a_);
        return out;
    }

    Value itemMapper() {
        Value out(rapidjson::kArrayType);
        // Row 0 serves 6 ordinary symbols and row 4 serves 10, hence the offset of 6. current uses
        // the same offset, so the two must change together.
        for (int row = 0; row < 5; ++row) {
            Value entry(rapidjson::kObjectType);
            entry.AddMember("normalItemCount", row + 6, a_)
                .AddMember("symbols", numbers(SceneType::itemMapperTable[row]), a_);
            out.PushBack(entry, a_);
        }
        return out;
    }

    Value bets() {
        Value champion(rapidjson::kArrayType);
        // The champion bets are a table of rows, so they need this nested step; the other statics
        // in bets are flat and go straight through numbers.
        for (const auto& row : SceneType::championBetArray) champion.PushBack(numbers(row), a_);
        Value out(rapidjson::kObjectType);
        out.AddMember("betArray", numbers(SceneType::betArray), a_)
            .AddMember("betUnlock", numbers(SceneType::betUnlock), a_)
            .AddMember("championBetArray", champion, a_)
            .AddMember("championMaxBetId", numbers(SceneType::championMaxBetId), a_)
            .AddMember("jackpotPoolOrigin", numbers(SceneType::jackpotPoolOrigin), a_);
        return out;
    }

    // Levels 0 to 100 on both curves, one level a line.
    Value thresholds() {
        // The flag is global and other code may depend on it, so its value is kept here and put
        // back after the loop.
        const bool saved = UserData::useNewExperience;
        Value out(rapidjson::kArrayType);
        for (int level = 0; level <= 100; ++level) {
            Value entry(rapidjson::kObjectType);
            entry.AddMember("level", level, a_);
            // getNextLevelExperience takes only the level; the curve is chosen through this flag,
            // which therefore has to be set before each of the two calls.
            UserData::useNewExperience = true;
            entry.AddMember("new", SceneType::getNextLevelExperience(level), a_);
            UserData::useNewExperience = false;
            entry.AddMember("old", SceneType::getNextLevelExperience(level), a_);
            out.PushBack(entry, a_);
        }
        UserData::useNewExperience = saved;
        return out;
    }

    Value experience() {
        Value out(rapidjson::kObjectType);
        out.AddMember("newExperienceTable", numbers(SceneType::newExperienceTable), a_)
            .AddMember("oldExperienceTable", numbers(SceneType::oldExperienceTable), a_)
            .AddMember("nextLevelExperience", thresholds(), a_);
        return out;
    }

private:
    // Belongs to the document in catalogueJson, which has to outlive this Builder and the values
    // made with it.
    Allocator& a_;
};

// One scalar as JSON.
void writeScalar(const Value& v, std::string& out) {
    // Going through a rapidjson Writer gives strings their quotes and escapes and numbers their
    // JSON form. Member names are passed in here too, since rapidjson keeps them as string values.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    out += buffer.GetString();
}

// True for an empty array as well; writeValue deals with that case before it asks.
bool allNumbers(const Value& array) {
    for (const Value& item : array.GetArray()) {
        if (!item.IsNumber()) return false;
    }
    return true;
}

// A small record of scalars (a place, a sound entry) as one line, or empty when it is not one.
std::string oneLineRecord(const Value& object) {
    std::string line = "{";
    for (const auto& member : object.GetObject()) {
        // One nested object or array is enough to refuse the whole record, and the caller then
        // spreads it over several lines.
        if (member.value.IsObject() || member.value.IsArray()) return {};
        // The line starts as "{", so a length above 1 means a member has already been written and
        // a comma is due.
        if (line.size() > 1) line += ", ";
        writeScalar(member.name, line);
        line += ": ";
        writeScalar(member.value, line);
    }
    line += "}";
    // The limit of 100 characters counts the braces but neither the indent nor the key in front of
    // the record. The empty string can stand for "does not fit" because a real record has at least
    // its two braces.
    return line.size() <= 100 ? line : std::string();
}

// Objects and arrays one entry a line, except arrays of numbers (rows, points, curves) and small
// records, which stay on one line, so a change shows as a short diff.
void writeValue(const Value& v, int depth, std::string& out) {
    // Entries sit one step deeper than the bracket that closes them: at depth 1 they get four
    // spaces and the closing bracket two. The opening bracket gets none, because the caller has
    // already written the indent and any key before it.
    const std::string indent(2 * (depth + 1), ' ');
    const std::string closing(2 * depth, ' ');
    if (v.IsObject()) {
        if (v.MemberCount() == 0) {
            out += "{}";
            return;
        }
        if (const std::string line = oneLineRecord(v); !line.empty()) {
            out += line;
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto& member : v.GetObject()) {
            if (!first) out += ",\n";
            first = false;
            out += indent;
            writeScalar(member.name, out);
            out += ": ";
            writeValue(member.value, depth + 1, out);
        }
        out += "\n" + closing + "}";
    } else if (v.IsArray()) {
        if (v.Empty()) {
            // Number arrays have no length limit, unlike the records above, so a long experience
            // table still takes a single line.
            out += "[]";
        } else if (allNumbers(v)) {
            out += "[";
            bool first = true;
            for (const Value& item : v.GetArray()) {
                if (!first) out += ", ";
                first = false;
                writeScalar(item, out);
            }
            out += "]";
        } else {
            out += "[\n";
            bool first = true;
            for (const Value& item : v.GetArray()) {
                if (!first) out += ",\n";
                first = false;
                out += indent;
                writeValue(item, depth + 1, out);
            }
            out += "\n" + closing + "]";
        }
    } else {
        // Strings, numbers, booleans and null end the recursion here.
        writeScalar(v, out);
    }
}

}  // namespace

std::string catalogueJson() {
    // Declared before the Builder and the values below, so its allocator is still there when they
    // are destroyed.
    rapidjson::Document doc(rapidjson::kObjectType);
    Allocator& a = doc.GetAllocator();
    Builder b(a);

    Value places(rapidjson::kArrayType);
    for (const PlaceType* p : kPlaces) places.PushBack(b.place(*p), a);
    Value layouts(rapidjson::kArrayType);
    for (const SlotType* s : kLayouts) layouts.PushBack(b.layout(*s), a);

    // Before the venues below move it.
    Value current = b.current();
    Value venues(rapidjson::kArrayType);
    // Each call makes its venue the current one, so the order of venues() also decides which venue
    // is current when this function returns.
    for (const SceneType* v : SceneType::venues()) venues.PushBack(b.venue(*v), a);

    // The order of these calls is the order of the keys in the text. The named values are moved
    // into the document and are null afterwards.
    doc.AddMember("places", places, a)
        .AddMember("layouts", layouts, a)
        .AddMember("skeletonFolder", b.text(SourceTable::skeletonFolder), a)
        .AddMember("current", current, a)
        .AddMember("venues", venues, a)
        .AddMember("itemMapper", b.itemMapper(), a)
        .AddMember("bets", b.bets(), a)
        .AddMember("experience", b.experience(), a);

    std::string out;
    writeValue(doc, 0, out);
    out += "\n";
    return out;
}
