// The speech library, opened on the first speech request rather than linked:
// sherpa-onnx and the ONNX Runtime it needs are tens of megabytes that a
// start which speaks nothing would read for nothing. sherpa_onnx() opens
// libsherpa-onnx-c-api.so once (the executable's RUNPATH finds it beside the
// executable, and it finds libonnxruntime.so beside itself), checks that it
// is the release our declarations follow, and answers its entry points; the
// library stays loaded until the process ends.
#pragma once

#include "base/result.h"
#include "tts/sherpa_onnx_api.h"

namespace tts {

inline constexpr const char* kSherpaOnnxLibrary = "libsherpa-onnx-c-api.so";

// The calls the program makes, typed after our declarations.
struct SherpaOnnx {
    decltype(&SherpaOnnxCreateOfflineTts) create_offline_tts = nullptr;
    decltype(&SherpaOnnxDestroyOfflineTts) destroy_offline_tts = nullptr;
    decltype(&SherpaOnnxOfflineTtsGenerateWithConfig) generate_with_config = nullptr;
    decltype(&SherpaOnnxDestroyOfflineTtsGeneratedAudio) destroy_generated_audio = nullptr;
};

// Fails unless the speech library reports the version our declarations were
// written for: "the speech library is version <reported>, this build needs
// 1.13.4".
base::Result<void> check_library_version(const char* reported);

// Opens the library file `file` (a name is searched as dlopen searches) and
// reads its entry points. Errors: "the speech library could not be loaded:
// <loader's text>", "the speech library lacks <symbol>", and the text of
// check_library_version. A library that failed is closed again.
base::Result<SherpaOnnx> open_sherpa_onnx(const char* file);

// The entry points of kSherpaOnnxLibrary, opened on the first call that
// succeeds; a failed call is tried again by the next one. Blocks while the
// library is read: call it on the blocking pool.
base::Result<const SherpaOnnx*> sherpa_onnx();

} // namespace tts
