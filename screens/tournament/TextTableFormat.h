#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Texts of the text table that carry printf-like conversions come from an asset, so they are never
// handed to printf: this formatter takes only "%d" (a whole number) and "%s" (a text) in the order of
// the given arguments, and "%%". A conversion it does not take, or one without an argument of its
// kind, is logged and copied as it stands; the rest of the text is still formatted.
namespace textformat {

using Arg = std::variant<long long, std::string>;

std::string format(const std::string& pattern, const std::vector<Arg>& args);

}  // namespace textformat
