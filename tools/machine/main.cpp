// Developer tool: prints what the game core knows about its machines.
#include <cstdio>
#include <cstring>

#include "tools/machine/CatalogueJson.h"

namespace {

void printUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: lumenvale-machine catalogue\n"
                 "  catalogue   print the venue catalogue (places, layouts, pay lines, venues, resource\n"
                 "              tables, symbol mapper, bets, experience curves) as one JSON document\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "catalogue") == 0) {
        std::fputs(catalogueJson().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    printUsage(stderr);
    return 2;
}
