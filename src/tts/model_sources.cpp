#include "tts/model_sources.h"

#include "shell/app_context.h"

namespace tts {
namespace {

// An address of the endpoints file without a trailing "/", so that the paths
// below join it whether the file wrote one or not.
std::string host_address(const char* name)
{
    std::string address = shell::endpoint_address(name);
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

std::string archive_name(ModelKind kind) { return std::string(model_name(kind)) + ".tar.bz2"; }

ModelSource model_source(ModelKind kind)
{
    const std::string archive = archive_name(kind);
    return ModelSource{
        {host_address("ttsMirrorRelease") + "/sherpa/tts/" + archive,
         host_address("ttsMirrorAssets") + "/sherpa/tts/" + archive,
         host_address("ttsMirrorCodeHost") + "/k2-fsa/sherpa-onnx/releases/download/tts-models/" + archive},
        shell::endpoint_key(kind == ModelKind::Zh ? "ttsArchiveSha256Zh" : "ttsArchiveSha256En"),
    };
}

} // namespace tts
