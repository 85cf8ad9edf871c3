// A store killed mid-write: a child process saves a counter in a loop and is killed with
// SIGKILL at seeded random moments, over and over. After every kill the file must read back
// cleanly and hold the last value the child saw saved, or the one it was saving, and the
// temporary a kill left behind is gone once the store is loaded again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/file_utils.h"
#include "engine/core/settings_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/salon_run.h"

using namespace engine;

namespace {
// In the child: counts up from what is stored, telling the parent after each save returns.
[[noreturn]] void writeForever(int ackFd) {
    trace::setSink(nullptr);
    auto& s = SettingsStore::getInstance();
    s.unload();
    for (int n = s.getIntegerForKey("n") + 1;; ++n) {
        s.setIntegerForKey("n", n);
        if (::write(ackFd, &n, sizeof n) != sizeof n) _exit(1);
    }
}
}  // namespace

class SettingsKill : public EngineFixture {};

TEST_F(SettingsKill, AStoreKilledMidWriteAlwaysReadsBackTheOldOrTheNewValue) {
    const std::string dir = freshDirectory("kill");
    files::setWritablePath(dir);
    int leftovers = 0;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pause(0, 3000);  // microseconds before the kill
    int saved = 0;
    for (int trial = 0; trial < 150; ++trial) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writeForever(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        ::usleep(useconds_t(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";
        for (int n; ::read(pipeFds[0], &n, sizeof n) == sizeof n;) saved = n;
        ::close(pipeFds[0]);

        auto& s = SettingsStore::getInstance();
        s.unload();
        trace_.clear();
        int n = s.getIntegerForKey("n");
        for (const auto& line : events("log")) {
            ASSERT_NE(line["text"].get<std::string>().find("left over from a save that did not finish"),
                      std::string::npos)
                << "trial " << trial << ": " << line["text"];
            ++leftovers;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            ASSERT_EQ(entry.path().filename(), "UserDefault.xml")
                << "trial " << trial << ": nothing else is left";
        ASSERT_TRUE(n == saved || n == saved + 1)
            << "trial " << trial << ": read " << n << ", saved " << saved;
        saved = n;
    }
    EXPECT_GT(saved, 0) << "the child got to write at all";
    std::printf("[ kills    ] 150 kills left %d temporaries, each removed at the next load\n", leftovers);
    SettingsStore::getInstance().unload();
}
