#include "shell/page_lifetime.h"

#include "shell/event_bus.h"
#include "shell/panic.h"

#include <mutex>
#include <vector>

namespace shell {
namespace {

std::mutex mutex;
std::vector<PageLeftHook>* hooks = new std::vector<PageLeftHook>;  // lives until the process ends

} // namespace

void on_page_left(PageLeftHook hook)
{
    std::lock_guard lock(mutex);
    hooks->push_back(std::move(hook));
}

void page_left(const std::string& page_label)
{
    events::forget_page(page_label);
    std::vector<PageLeftHook> now;
    {
        std::lock_guard lock(mutex);
        now = *hooks;
    }
    // One failing hook leaves the others to run.
    for (const auto& hook : now)
        run_guarded([&] { hook(page_label); });
}

} // namespace shell
