// Trying a model in a process of its own before the program loads it. On some
// damaged model files (a malformed line in tokens.txt or lexicon.txt, a short
// voices.bin, a model without its metadata, damaged eSpeak NG phoneme data)
// the speech library ends the whole process from inside engine creation, and
// no handler can catch that. So the executable is run again in probe mode
// through posix_spawn (never a fork of the GTK process), creates the engine
// there and ends; only a model whose probe ended with success is loaded in the
// program. A model that failed is set aside (model_install.h), so the next
// request downloads a good copy.
#pragma once

#include "base/result.h"
#include "tts/model_files.h"

#include <asio/awaitable.hpp>

#include <filesystem>

namespace tts {

// Probe mode's command line: <executable> --probe-speech-model <label> <model root>.
inline constexpr const char* kModelProbeFlag = "--probe-speech-model";

// Whether the command line asks for probe mode.
bool is_model_probe(int argc, char** argv);

// Probe mode, for main() before anything else starts: creates the engine of
// the model the command line names and ends the process, with status 0 when
// the engine was created and 1 when the library refused it (its reason on
// standard error); 2 for a command line it cannot read.
[[noreturn]] void run_model_probe(int argc, char** argv);

// What the end of a probe says of its model, from the probe's wait status:
// loaded on exit status 0; broken on any other exit, or on a signal that a
// fault in the library raises (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT,
// SIGTRAP, SIGSYS); undecided on any other signal, since a probe killed from
// outside (the memory killer, a logout) says nothing of the model.
enum class ProbeVerdict { loaded, broken, undecided };
ProbeVerdict probe_verdict(int wait_status);

// Blocks until the model is known to load: opens the speech library in this
// process, runs the probe and waits for it. A probe that exits with a failure
// or dies of a fault (a crash signal) sets the model folder aside and answers
// "failed to load <label> TTS model". When the check cannot be made or tells
// nothing (the probe was killed from outside), the folder stays and the
// answer goes on with the reason: "failed to load <label> TTS model:
// <reason>", the reason being sherpa_onnx()'s text, "start the model check:
// <system text>" or "the model check ended by signal <n>".
base::Result<void> check_model(ModelKind kind, const std::filesystem::path& root);

// check_model() on the blocking pool; a job that panicked answers
// "load TTS model task failed: task panicked".
asio::awaitable<base::Result<void>> model_check_job(ModelKind kind, std::filesystem::path root);

} // namespace tts
