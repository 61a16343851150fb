// Every test of this folder runs as after the launch: with what the start-up shell hands the libraries
// below it (the top bar's dialogs, navigation's scenes and re-login steps, and the rest).
#include <gtest/gtest.h>

#include "core/startup/GameServices.h"

namespace {

class ShellServices : public ::testing::Environment {
public:
    void SetUp() override { registerGameServices(); }
};

[[maybe_unused]] ::testing::Environment* const shellServices = ::testing::AddGlobalTestEnvironment(new ShellServices);

}  // namespace
