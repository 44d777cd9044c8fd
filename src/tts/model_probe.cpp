/*
 * Works on both sides of a process boundary. The program's side opens the speech library, spawns
 * its own executable with the probe flag, waits for it and turns the wait status into a verdict
 * that decides whether the model folder stays. The child's side recognises the flag, creates the
 * engine and reports through its exit status, so a library that ends the process ends just the
 * child. Both sides rely on the same argument order and status codes.
 */
#include "tts/model_probe.h"

#include "tts/blocking_job.h"
#include "tts/engine.h"
#include "tts/model_install.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

extern char** environ;

namespace tts {
namespace {

// Status codes of probe mode.
constexpr int kLoaded = 0;
constexpr int kRefused = 1;
constexpr int kUnreadable = 2;

std::optional<ModelKind> kind_labelled(std::string_view label)
{
    for (ModelKind kind : kModelKinds)
        if (model_label(kind) == label)
            return kind;
    return std::nullopt;
}

// The probe's spawn settings: standard input from /dev/null, no descriptor of
// the program but standard output and error, no blocked signals and default
// handlers.
class SpawnSettings {
public:
    SpawnSettings()
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // Closes everything from descriptor 3 up, so the child holds none of the program's files
        // or sockets open.
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        posix_spawnattr_init(&attributes_);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        // A signal ignored in the program would stay ignored across the exec; resetting them all
        // lets a fault end the child in the usual way.
        posix_spawnattr_setsigdefault(&attributes_, &all);
        // Without these flags posix_spawn ignores the mask and the default set stored above.
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    // The two members own resources that the destructor releases, and a copy would release them a
    // second time.
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// How the probe ended, as its wait status, or why it could not be run.
base::Result<int> run_probe(ModelKind kind, const std::filesystem::path& root)
{
    // In the spawned child /proc/self/exe is still this executable.
    const char* executable = "/proc/self/exe";
    std::string label(model_label(kind));
    std::string root_arg = root.native();
    // The child sees argc 4, with the label in argv[2] and the model root in argv[3], as
    // run_model_probe reads them. label and root_arg are local copies because argv needs writable,
    // null-terminated strings.
    char* argv[] = {const_cast<char*>(executable), const_cast<char*>(kModelProbeFlag), label.data(),
                    root_arg.data(), nullptr};
    SpawnSettings settings;
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, so it is handed on
    // explicitly.
    if (int err = posix_spawn(&pid, executable, settings.actions(), settings.attributes(), argv, environ); err != 0)
        return base::Error::from_errno("start the model check", err);
    int status = 0;
    // A signal handled by this process can interrupt the wait, which is then repeated. Leaving
    // early would lose the status and leave the ended child unreaped.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return base::Error::from_errno("wait for the model check");
    }
    return status;
}

std::string describe(int status)
{
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

ProbeVerdict probe_verdict(int wait_status)
{
    // WTERMSIG has a meaning only for a child ended by a signal, so exits are settled first. Exit
    // status 1 or 2 gives broken, SIGSEGV gives broken, and SIGKILL falls to the default as
    // undecided.
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status) == kLoaded ? ProbeVerdict::loaded : ProbeVerdict::broken;
    switch (WTERMSIG(wait_status)) {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGABRT:
    case SIGTRAP:
    case SIGSYS: return ProbeVerdict::broken;
    default: return ProbeVerdict::undecided;
    }
}

bool is_model_probe(int argc, char** argv)
{
    return argc >= 2 && std::strcmp(argv[1], kModelProbeFlag) == 0;
}

void run_model_probe(int argc, char** argv)
{
    // argv[2] and argv[3] are read only when the count is exactly 4; another count or an unknown
    // label leaves kind empty and the status at kUnreadable.
    std::optional<ModelKind> kind = argc == 4 ? kind_labelled(argv[2]) : std::nullopt;
    int status = kUnreadable;
    if (kind) {
        auto engine = create_engine(*kind, argv[3]);
        if (!engine)
            std::fprintf(stderr, "speech model check: %s\n", engine.error().c_str());
        status = engine ? kLoaded : kRefused;
    }
    // Ends without running exit handlers: the verdict is made, and the
    // library's teardown must not change it.
    std::fflush(stderr);
    std::_Exit(status);
}

base::Result<void> check_model(ModelKind kind, const std::filesystem::path& root)
{
    // The library opens here first, so that a missing or wrong library is
    // never taken for a broken model.
    if (auto library = sherpa_onnx(); !library)
        return base::make_error(engine_load_failure(kind) + ": " + library.error());
    auto ended = run_probe(kind, root);
    if (!ended)
        return base::make_error(engine_load_failure(kind) + ": " + ended.error());
    switch (probe_verdict(*ended)) {
    case ProbeVerdict::loaded: return {};
    case ProbeVerdict::undecided:
        return base::make_error(engine_load_failure(kind) + ": the model check " + describe(*ended));
    case ProbeVerdict::broken: break;
    }
    // A failure to move the folder is only logged; the caller gets the same load error either way.
    auto set_aside = set_aside_model(kind, root);
    std::string outcome = set_aside ? "its folder was set aside" : set_aside.error();
    std::fprintf(stderr, "the %s speech model failed its check (%s); %s\n", std::string(model_label(kind)).c_str(),
                 describe(*ended).c_str(), outcome.c_str());
    return base::make_error(engine_load_failure(kind));
}

asio::awaitable<base::Result<void>> model_check_job(ModelKind kind, std::filesystem::path root)
{
    // The closure takes over root, so the path lives as long as the job that reads it on another
    // thread.
    return run_blocking_job<void>("load TTS model task failed",
                                  [kind, root = std::move(root)] { return check_model(kind, root); });
}

} // namespace tts
