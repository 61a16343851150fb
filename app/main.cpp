// The headless game: runs the game core on the project's headless platform layer.
#include "platform/log/SystemLog.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    engine::SystemLog::write(engine::SystemLog::Priority::Info, "lumenvale", "headless game starting");
    engine::SystemLog::write(engine::SystemLog::Priority::Info, "lumenvale", "headless game stopped");
    return 0;
}
