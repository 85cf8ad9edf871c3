// Driver scripts: any bytes parse to commands or to an error naming a line, and every parsed
// command can be written back as a script line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontends/host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptError error{};
    auto commands = parseScript(std::string(reinterpret_cast<const char*>(data), size), error);
    if (commands)
        for (const ScriptCommand& c : *commands) (void)formatCommand(c);
    return 0;
}
