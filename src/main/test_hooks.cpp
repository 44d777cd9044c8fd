#include "main/test_hooks.h"

#include "shell/panic.h"
#include "shell/runtime.h"

#include <cstdlib>

namespace test_hooks {

shell::ipc::Dispatcher with_test_hooks(shell::ipc::Dispatcher dispatcher)
{
#ifdef QUOLVA_TEST_BUILD
    const char* driver = std::getenv("QUOLVA_TEST_DRIVER");
    if (driver && *driver) {
        return [dispatcher](const shell::ipc::Invocation& call) {
            if (call.command() != "__test_panic_in_task")
                return dispatcher(call);
            std::string message = call.args().value("message", std::string("test panic"));
            shell::runtime::spawn([message] { shell::panic(message); });
            call.resolve(nullptr);
            return true;
        };
    }
#endif
    return dispatcher;
}

} // namespace test_hooks
