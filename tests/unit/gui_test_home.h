// The start of a test that builds windows: its own configuration, cache and
// data folders under the test's temporary folder, the calling thread as the
// GUI thread, the application context and GTK. Answers whether GTK found a
// display.
#pragma once

#include "shell/app_context.h"
#include "shell/gui_queue.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline bool start_gui_test(const std::string& name)
{
    const auto root = std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        setenv(var, (root / var).c_str(), 1);
    shell::gui::mark_gui_thread();
    shell::build_app_context();
    return gtk_init_check(nullptr, nullptr);
}
