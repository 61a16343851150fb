#pragma once

#include <string>

// The native entry points the Java host calls on com.brightharbor.lumenvale.j. Each takes effect at
// once on the calling thread: the host hands over the download root, the device uuid and the version
// name before the launch, and reports a finished rewarded video on the engine thread.
extern "C" {
void Java_com_brightharbor_lumenvale_j_cachep(const char* downloadRoot);
void Java_com_brightharbor_lumenvale_j_ldu(const char* uuid);
void Java_com_brightharbor_lumenvale_j_ngv(const char* versionName, const char* packageName);
void Java_com_brightharbor_lumenvale_j_nvc();
}

class NativeBridge {
public:
    // Makes the entry points reachable by name for a host that is not the Java runtime (the headless
    // host, tests). Called once at start-up, before the host reports anything.
    static void registerEntryPoints();

    // The download root the host chose; empty when it chose none. The content folders start from it.
    static std::string downloadRoot;
};
