/*
 * Fills the %d and %s marks of a text with typed arguments in order, and turns %% into a single
 * percent sign. The argument's own type is checked against each mark, so a wrong text is logged
 * and left readable where printf would have undefined behaviour.
 */
#include "screens/tournament/TextTableFormat.h"

#include "core/log/logx.h"

namespace textformat {

std::string format(const std::string& pattern, const std::vector<Arg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    // Advances only when an argument is used, so a mismatch leaves it for a later mark: "%d of %s"
    // with the one text "x" gives "%d of x".
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 >= pattern.size()) {
            logx::error("text \"%s\": a lone %% at its end", pattern.c_str());
            out += c;
            continue;
        }
        const char conversion = pattern[i + 1];
        if (conversion == '%') {
            out += '%';
            ++i;
            continue;
        }
        const bool wantsNumber = conversion == 'd';
        const bool wantsText = conversion == 's';
        if (!wantsNumber && !wantsText) {
            logx::error("text \"%s\": conversion %%%c is not taken", pattern.c_str(), conversion);
            // Only the percent sign is written and i stays on it, so the next round copies the
            // letter and "%f" comes out unchanged.
            out += c;
            continue;
        }
        if (next >= args.size()) {
            logx::error("text \"%s\": more conversions than its %d arguments", pattern.c_str(),
                        static_cast<int>(args.size()));
            out += c;
            continue;
        }
        const Arg& arg = args[next];
        if (wantsNumber && std::holds_alternative<long long>(arg)) {
            out += std::to_string(std::get<long long>(arg));
        } else if (wantsText && std::holds_alternative<std::string>(arg)) {
            out += std::get<std::string>(arg);
        } else {
            logx::error("text \"%s\": argument %d does not fit %%%c", pattern.c_str(), static_cast<int>(next + 1),
                        conversion);
            out += c;
            continue;
        }
        ++next;
        ++i;
    }
    return out;
}

}  // namespace textformat
