// Developer tool: prints what the game core knows about its machines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/machine/CatalogueJson.h"
#include "tools/machine/EvaluateJson.h"

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the arguments were
// wrong, so that piped output stays free of usage text.
void printUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: lumenvale-machine catalogue\n"
                 "       lumenvale-machine evaluate [--seed N]\n"
                 "  catalogue   print the venue catalogue (places, layouts, pay lines, venues, resource\n"
                 "              tables, symbol mapper, bets, experience curves) as one JSON document\n"
                 "  evaluate    read JSON lines {\"venueId\", \"totalBet\", \"spinResponseListCount\", \"reply\"}\n"
                 "              from standard input, fit each reply to its venue, classify it and write\n"
                 "              one JSON line of flags, predicates and reply faults each; other keys are\n"
                 "              echoed. --seed seeds the reply check's stand-in symbols before every line\n"
                 "              (default 1). Exits 1 when a line could not be read\n");
}

// A seed in 0 .. 2^32 - 1, or false.
bool parseSeed(const char* text, std::uint32_t& seed) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // end equal to text means no digits were read, and a leftover character refuses input such as
    // 12x. strtoull accepts a minus sign and wraps the value, hence the test for it. 4294967295
    // passes and 4294967296 does not; a number too big for strtoull comes back as its maximum and
    // fails the same range test.
    if (end == text || *end != '\0' || text[0] == '-' || value > 0xffffffffull) return false;
    seed = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "catalogue") == 0) {
        std::fputs(catalogueJson().c_str(), stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "evaluate") == 0) {
        std::uint32_t seed = 1;
        // The argc test must come first, since it guards the reads of argv[2] and argv[3].
        const bool seeded = argc == 4 && std::strcmp(argv[2], "--seed") == 0 && parseSeed(argv[3], seed);
        if (argc != 2 && !seeded) {
            printUsage(stderr);
            return 2;
        }
        // This has to run before the first stream read or write. Afterwards, stdio and iostream
        // output may interleave out of order, so this branch should keep to streams.
        std::ios::sync_with_stdio(false);
        return evaluateJsonLines(std::cin, std::cout, seed) ? 0 : 1;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    // Reached with no command, an unknown one, or extra arguments after catalogue or help.
    printUsage(stderr);
    return 2;
}
