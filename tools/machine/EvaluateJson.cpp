/*
 * Evaluates spins given as JSON lines and answers each with a JSON object of the evaluator's
 * findings. evaluateJsonLines feeds evaluateJsonLine one line at a time; that seeds the random
 * generator, parses the line, copies the caller's extra keys to the output and has readInput turn
 * the rest into an Input. The reply record is filled by read and readRecord, which call each other
 * down the nesting and find fields in the Fields tables. writeOutputs then puts the input into
 * global state (current venue, total bet, NetworkData), runs the evaluator and reads its results
 * back. A bad input is thrown as LineError and becomes an "error" key.
 */
#include "tools/machine/EvaluateJson.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/make_shared.hpp>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/data/UserData.h"
#include "core/utils/RandomUtil.h"
#include "machine/catalog/SceneType.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/evaluator/SpinReplyCheck.h"
#include "net/NetworkData.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using rapidjson::Value;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// A cascade is a handful of results; this keeps a typing error from filling the memory.
constexpr int kMaxListCount = 100;

// The keys readInput consumes. A new input key has to be added here as well, or echoOtherKeys
// copies it to the output as if it were the caller's own.
constexpr std::string_view kInputKeys[] = {"venueId", "totalBet", "spinResponseListCount", "reply"};

// Why a line cannot be evaluated.
struct LineError {
    // Goes into the output as the value of "error", so it names the path of the offending value.
    std::string text;
};

// --- Reading wire records from JSON, by the schema's field names and types -----------------------

template <class T>
struct IsVector : std::false_type {};
// Lets read tell a list from a record at compile time.
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Declared ahead because read and readRecord call each other: a record holds lists, and a list may
// hold records.
template <class R>
void readRecord(const Value& v, R& record, const std::string& path);

template <class T>
void read(const Value& v, T& out, const std::string& path) {
    // The branch is picked from the exact C++ type. A type not named here, a string for instance,
    // ends up in readRecord and does not compile, because it has no Fields table; it needs a
    // branch of its own first.
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.IsBool()) throw LineError{path + " is not a bool"};
        out = v.GetBool();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        // Takes only whole numbers that fit 32 bits: 2147483648 is refused, and so is 5.0, which
        // rapidjson holds as a double. The double branch below takes both 5 and 5.0.
        if (!v.IsInt()) throw LineError{path + " is not an int32"};
        out = v.GetInt();
    } else if constexpr (std::is_same_v<T, double>) {
        if (!v.IsNumber()) throw LineError{path + " is not a number"};
        out = v.GetDouble();
    } else if constexpr (IsVector<T>::value) {
        if (!v.IsArray()) throw LineError{path + " is not a list"};
        out.clear();
        // The elements are made first and then filled in place. The index joins the path, so an
        // error in the third element of "reply.x" names "reply.x[2]".
        out.resize(v.Size());
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) read(v[i], out[i], path + "[" + std::to_string(i) + "]");
    } else {
        readRecord(v, out, path);
    }
}

// The record and value type of a generated `__set_<field>` operation.
template <class F>
struct Setter;
// Matches a setter that returns void and takes one argument. Stripping const and the reference
// from that argument gives a type readField can declare a local variable of.
template <class R, class T>
struct Setter<void (R::*)(T)> {
    using Record = R;
    using Type = std::remove_cvref_t<T>;
};

// A plain function pointer hides the field's value type, so fields of different types fit in one
// array per record.
template <class R>
struct Field {
    std::string_view name;
    void (*read)(const Value&, R&, const std::string& path);
};

// Reads a field's value and sets it through the record's own setter, so its set flag follows.
template <auto Set>
void readField(const Value& v, typename Setter<decltype(Set)>::Record& record, const std::string& path) {
    // Read into a local first: when read throws, the setter is not called and the field stays
    // unset in the record.
    typename Setter<decltype(Set)>::Type value{};
    read(v, value, path);
    (record.*Set)(value);
}

// The JSON key and the setter come from the same token, so they cannot drift apart, and a name
// without a matching setter does not compile.
#define LV_FIELD(Record, name) Field<dao::Record>{#name, &readField<&dao::Record::__set_##name>}

// Has no body on purpose: a record type can be read only once it has a specialization below.
template <class R>
struct Fields;

// Each specialization gives the record's name for error messages and the list of accepted keys. A
// field left out of the list is refused in the input, even when the record has it.
template <>
struct Fields<dao::MissionTask> {
    static constexpr const char* name = "MissionTask";
    static inline const Field<dao::MissionTask> all[] = {
        LV_FIELD(MissionTask, completed), LV_FIELD(MissionTask, sceneID), LV_FIELD(MissionTask, taskType),
        LV_FIELD(MissionTask, taskItem),  LV_FIELD(MissionTask, total),   LV_FIELD(MissionTask, count),
    };
};

template <>
struct Fields<dao::MissionStar> {
    static constexpr const char* name = "MissionStar";
    static inline const Field<dao::MissionStar> all[] = {
        LV_FIELD(MissionStar, completed), LV_FIELD(MissionStar, starID),  LV_FIELD(MissionStar, relation),
        LV_FIELD(MissionStar, gold),      LV_FIELD(MissionStar, diamond), LV_FIELD(MissionStar, exp),
        LV_FIELD(MissionStar, taskList),
    };
};

template <>
struct Fields<dao::MissionNode> {
    static constexpr const char* name = "MissionNode";
    static inline const Field<dao::MissionNode> all[] = {
        LV_FIELD(MissionNode, nodeID),
        LV_FIELD(MissionNode, completed),
        LV_FIELD(MissionNode, currentStar),
        LV_FIELD(MissionNode, starList),
    };
};

template <>
struct Fields<dao::SpinResponse> {
    static constexpr const char* name = "SpinResponse";
    static inline const Field<dao::SpinResponse> all[] = {
        LV_FIELD(SpinResponse, code),           LV_FIELD(SpinResponse, level),
        LV_FIELD(SpinResponse, gold),           LV_FIELD(SpinResponse, diamond),
        LV_FIELD(SpinResponse, experience),     LV_FIELD(SpinResponse, slot),
        LV_FIELD(SpinResponse, lineWinInfo),    LV_FIELD(SpinResponse, isFreeSpin),
        LV_FIELD(SpinResponse, freeSpinTimes),  LV_FIELD(SpinResponse, freeSpinLeft),
        LV_FIELD(SpinResponse, freeSpinTotalWin), LV_FIELD(SpinResponse, bonusTimes),
        LV_FIELD(SpinResponse, bonusSceneID),   LV_FIELD(SpinResponse, expValue),
        LV_FIELD(SpinResponse, expBuff),        LV_FIELD(SpinResponse, lineWin),
        LV_FIELD(SpinResponse, jackpotWin),     LV_FIELD(SpinResponse, specialWin),
        LV_FIELD(SpinResponse, spinWin),        LV_FIELD(SpinResponse, totalWin),
        LV_FIELD(SpinResponse, nodeInfo),       LV_FIELD(SpinResponse, levelUp),
        LV_FIELD(SpinResponse, levelUpGold),    LV_FIELD(SpinResponse, levelUpDiamond),
        LV_FIELD(SpinResponse, unlockedNewGame), LV_FIELD(SpinResponse, unlockMission),
        LV_FIELD(SpinResponse, controlInfo),
    };
};

#undef LV_FIELD

// Strict about unknown keys but not about absent ones: {"gold": 5} sets gold alone and leaves the
// other fields at their defaults, with their set flags off. When a key is repeated, the later
// value replaces the earlier one.
template <class R>
void readRecord(const Value& v, R& record, const std::string& path) {
    if (!v.IsObject()) throw LineError{path + " is not an object"};
    for (const auto& member : v.GetObject()) {
        const std::string_view key(member.name.GetString(), member.name.GetStringLength());
        const auto& fields = Fields<R>::all;
        const auto field = std::find_if(std::begin(fields), std::end(fields), [key](const auto& f) { return f.name == key; });
        const std::string fieldPath = path + "." + std::string(key);
        if (field == std::end(fields)) throw LineError{fieldPath + " is not a field of " + Fields<R>::name};
        field->read(member.value, record, fieldPath);
    }
}

// --- One line ------------------------------------------------------------------------------------

struct Input {
    // Points into the catalogue and is not owned. It is not null in an Input that readInput has
    // returned.
    const SceneType* venue = nullptr;
    int totalBet = 0;
    int listCount = 0;
    dao::SpinResponse reply;
};

// The result refers into the parsed document and is valid only as long as that is.
const Value& required(const Value& line, const char* key) {
    const auto it = line.FindMember(key);
    if (it == line.MemberEnd()) throw LineError{std::string(key) + " is missing"};
    return it->value;
}

// Stops at the first problem, so a line with several faults reports one, in the order of the
// checks: venue, bet, list count, reply.
Input readInput(const Value& line) {
    Input in;
    const Value& venue = required(line, "venueId");
    if (!venue.IsInt()) throw LineError{"venueId is not an int32"};
    for (const SceneType* v : SceneType::venues()) {
        if (v->id == venue.GetInt()) in.venue = v;
    }
    if (in.venue == nullptr) throw LineError{"venue " + std::to_string(venue.GetInt()) + " is not in the catalogue"};
    const Value& bet = required(line, "totalBet");
    if (!bet.IsInt()) throw LineError{"totalBet is not an int32"};
    in.totalBet = bet.GetInt();
    if (const auto it = line.FindMember("spinResponseListCount"); it != line.MemberEnd()) {
        // IsInt has to be asked first, since GetInt may only be called on a value that is an int.
        if (!it->value.IsInt() || it->value.GetInt() < 0 || it->value.GetInt() > kMaxListCount) {
            throw LineError{"spinResponseListCount is not an int32 in 0.." + std::to_string(kMaxListCount)};
        }
        in.listCount = it->value.GetInt();
    }
    readRecord(required(line, "reply"), in.reply, "reply");
    return in;
}

// Runs before readInput, so a line that fails still carries the caller's own keys, such as a label
// to match the answer by.
void echoOtherKeys(const Value& line, Writer& w) {
    for (const auto& member : line.GetObject()) {
        const std::string_view key(member.name.GetString(), member.name.GetStringLength());
        if (std::find(std::begin(kInputKeys), std::end(kInputKeys), key) != std::end(kInputKeys)) continue;
        // The Writer takes a string at this position as the member's name, so name and value can
        // be sent one after the other.
        member.name.Accept(w);
        member.value.Accept(w);
    }
}

// The evaluator is not handed its input: it works from the statics set here, so they all have to
// be in place before anlyze runs.
void writeOutputs(const Input& in, Writer& w) {
    SceneType::setCurrentIndex(in.venue->id);
    UserData::totalBet = in.totalBet;
    // A copy, because in is const. It goes through fit before it is stored, so the single reply
    // and the list are built from the same fitted record.
    dao::SpinResponse reply = in.reply;
    const SpinReplyCheck::Faults faults = SpinReplyCheck::fit(reply);
    NetworkData::spinResponse = boost::make_shared<dao::SpinResponse>(reply);
    // Made anew for each line, so the list of an earlier line does not carry over. With a count of
    // 0 the setter is not called and the list's field stays unset.
    NetworkData::spinResponseList = boost::make_shared<dao::SpinResponseList>();
    if (in.listCount > 0) {
        // The list holds the same reply over and over: a count of 3 gives three equal results.
        NetworkData::spinResponseList->__set_responseList(
            std::vector<dao::SpinResponse>(static_cast<std::size_t>(in.listCount), reply));
    }

    IEvaluator& e = *EvaluatorImpl::Instance;
    e.anlyze();
    // The pairs copy the values, so this array has to be built after anlyze.
    const std::pair<const char*, bool> flags[] = {
        {"hasAnyWin", e.hasAnyWin},           {"isExcited", e.isExcited},
        {"isMegaWin", e.isMegaWin},           {"isBigWin", e.isBigWin},
        {"isWin", e.isWin},                   {"isFiveOfAKind", e.isFiveOfAKind},
        {"hasBonusGame", e.hasBonusGame},     {"hasNewFreeSpins", e.hasNewFreeSpins},
        {"hasJackpot", e.hasJackpot},         {"hasLevelUp", e.hasLevelUp},
        {"isFreeSpinRound", e.isFreeSpinRound}, {"hasFreeSpinsLeft", e.hasFreeSpinsLeft},
    };
    for (const auto& [name, value] : flags) {
        w.Key(name);
        w.Bool(value);
    }
    w.Key("firstExcitedReel");
    w.Int(e.firstExcitedReel);
    w.Key("isExpAdd");
    w.Bool(EvaluatorImpl::isExpAdd());
    w.Key("isFruitSpecial");
    w.Bool(EvaluatorImpl::isFruitSpecial());

    // Written only when found: outputs that still hold their marks were not written.
    constexpr int kUnwritten = INT32_MIN;
    // Both start at a mark, and one that still holds it after isNinja is written as null, which
    // keeps "not found" apart from row 0 or reel 0.
    int row = kUnwritten;
    int reel = kUnwritten;
    w.Key("isNinja");
    w.Bool(EvaluatorImpl::isNinja(&row, &reel));
    for (const auto& [name, value] : {std::pair{"row", row}, std::pair{"reel", reel}}) {
        w.Key(name);
        if (value == kUnwritten) {
            w.Null();
        } else {
            w.Int(value);
        }
    }
    w.Key("replyFaults");
    w.StartArray();
    for (const ReplyFault& fault : faults) w.String(fault.text().c_str());
    w.EndArray();
}

}  // namespace

std::string evaluateJsonLine(const std::string& line, std::uint32_t seed, bool& ok) {
    // Seeded for each line, not once per run, so a line draws the same random numbers wherever it
    // stands in the input.
    RandomUtil::seed(seed);
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    rapidjson::Document doc;
    doc.Parse(line.c_str(), line.size());
    // Opened before anything is checked, so a failed line also yields a complete JSON object.
    w.StartObject();
    ok = false;
    if (doc.HasParseError()) {
        w.Key("error");
        w.String((std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                  std::to_string(doc.GetErrorOffset()))
                     .c_str());
    } else if (!doc.IsObject()) {
        w.Key("error");
        w.String("the line is not a JSON object");
    } else {
        echoOtherKeys(doc, w);
        // Stays empty when readInput throws. writeOutputs runs only with a full Input, so an
        // answer with an "error" key holds no evaluator results.
        std::optional<Input> in;
        try {
            in = readInput(doc);
        } catch (const LineError& error) {
            w.Key("error");
            w.String(error.text.c_str());
        }
        if (in) {
            writeOutputs(*in, w);
            ok = true;
        }
    }
    w.EndObject();
    return buffer.GetString();
}

// A failed line does not end the run; it only makes the result false. Input without any lines to
// evaluate gives true.
bool evaluateJsonLines(std::istream& in, std::ostream& out, std::uint32_t seed) {
    bool all = true;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF line end in place.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines give no output, so answers pair up with the non-blank input lines and not
        // with line numbers.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        bool ok = false;
        out << evaluateJsonLine(line, seed, ok) << '\n';
        all = all && ok;
    }
    return all;
}
