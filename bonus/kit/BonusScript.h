#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Range-checked reading of a bonus game's script (the "bonus/enter" reply's lists). A read outside
// the script gives nothing and is counted, so a game can tell a short script from a played one.
class BonusScript {
public:
    using Lists = std::vector<std::vector<std::int32_t>>;

    explicit BonusScript(Lists lists, std::int32_t toWin = 0) : lists_(std::move(lists)), toWin_(toWin) {}
    // The script of the latest "bonus/enter" reply.
    static BonusScript current();
    // The latest reply's lists themselves (empty when there is none).
    static const Lists& currentLists();

    std::size_t lists() const { return lists_.size(); }
    // The length of a list; 0 for a list the script does not have.
    std::size_t size(std::size_t list) const { return list < lists_.size() ? lists_[list].size() : 0; }
    bool has(std::size_t list, std::size_t index) const { return index < size(list); }
    // The value, or nothing (counted as a miss).
    std::optional<std::int32_t> at(std::size_t list, std::size_t index) const;
    // The first place of a value in a list.
    std::optional<std::size_t> firstIndexOf(std::size_t list, std::int32_t value) const;
    std::int32_t toWin() const { return toWin_; }
    int misses() const { return misses_; }

private:
    Lists lists_;
    std::int32_t toWin_ = 0;
    mutable int misses_ = 0;
};

// The texts the games show for script values.
namespace bonustext {
// "x%d": a multiplier.
std::string times(int multiplier);
// "%d x %d": two plain numbers.
std::string product(int a, int b);
// "%sx%d": a comma-formatted total and a multiplier.
std::string totalTimes(long long total, int multiplier);
}  // namespace bonustext
