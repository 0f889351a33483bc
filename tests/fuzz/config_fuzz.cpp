// A --config file: a JSON object whose members name configuration assets and
// are merged into them, read by the game's readers of those assets (the
// paths asset with the level hosts, the shipped-file lists, the attribution
// keys and, where the file names them, the sprites, the geo-IP service, the
// windows list, the system fonts and the puppy's skeleton).
//   - a file is taken exactly when it is a JSON object;
//   - a merged asset holds every value the file sets that is not an object,
//     and none it sets to null;
//   - the readers answer their values or their documented refusal: the level
//     hosts are accepted base URLs, the file names are made, lists are lists,
//     every sprite kept has sizes, radii and scales that can be drawn, and so
//     has every shape of the skeleton; the geo-IP service is asked only over
//     https (http to a loopback host) and its key shows in no message.

#include <cmath>
#include <stdexcept>

#include "data/provider/StreamingConfig.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/net/Url.h"
#include "engine/render/SpriteLibrary.h"
#include "game/ScriptablePaths.h"
#include "game/level/EmbeddedPath.h"
#include "game/loading/LevelHostList.h"
#include "services/analytics/AdjustKeys.h"
#include "services/device/GeoIpService.h"
#include "ui/localization/FontsSystem.h"
#include "ui/windows/WindowsConfig.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using engine::Json;
using engine::Resources;

const char* const kAssets[] = {"Configs/ScriptablePaths", "Configs/EmbeddedPath", "StreamingConfig", "AdjustKeys",
                               "Sprites", "RemoteConfigValues", "GeoIpService", "WindowsConfig",
                               "FontsSystemConfig", "Skeletons/Puppy"};

void CheckMerged(const std::string& name, const Json& patch) {
    const auto merged = Resources::LoadJson(name);
    FUZZ_CHECK(merged.has_value(), name + ": an overridden asset does not load");
    if (!patch.is_object()) {
        FUZZ_CHECK(*merged == patch, name + ": an asset replaced whole is not the value given");
        return;
    }
    FUZZ_CHECK(merged->is_object(), name + ": a patched asset is not an object");
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const auto found = merged->find(it.key());
        if (it->is_null())
            FUZZ_CHECK(found == merged->end(), name + ": a member set to null stays");
        else if (!it->is_object())
            FUZZ_CHECK(found != merged->end() && *found == *it, name + ": a member set is not the value given");
    }
}

bool Finite(float v) { return std::isfinite(v); }

void CheckSprites() {
    const auto data = Resources::LoadJson(engine::render::SpriteLibrary::kResource);
    if (!data) return;
    engine::render::SpriteLibrary::Load(*data);
    for (const auto& name : engine::render::SpriteLibrary::Names()) {
        const auto* s = engine::render::SpriteLibrary::Find(name);
        FUZZ_CHECK(s != nullptr, "a listed sprite cannot be found: " + name);
        if (s->size) FUZZ_CHECK(s->size->x > 0 && s->size->y > 0 && Finite(s->size->x) && Finite(s->size->y),
                                "a sprite size that cannot be drawn: " + name);
        FUZZ_CHECK(s->radius >= 0 && s->thickness >= 0 && Finite(s->radius) && Finite(s->thickness),
                   "a sprite radius or thickness that cannot be drawn: " + name);
        FUZZ_CHECK(s->iconScale > 0 && Finite(s->iconScale), "a sprite icon scale that cannot be drawn: " + name);
        FUZZ_CHECK(Finite(s->outlineWidth) && s->outlineWidth >= 0, "an outline that cannot be drawn: " + name);
        FUZZ_CHECK(s->shape != engine::render::ShapeKind::None || s->icon, "a sprite with nothing to draw: " + name);
    }
    engine::render::SpriteLibrary::Reset();
}

// The geo-IP service is asked only over https (http to a loopback host), and its key shows in no message.
void CheckGeoIp() {
    const auto settings = lm::GeoIpService::Load();
    std::string whyNot;
    const auto url = settings.RequestUrl(&whyNot);
    if (!url) {
        FUZZ_CHECK(!whyNot.empty(), "a refused geo-IP request without a reason");
        if (settings.key.size() >= 3)
            FUZZ_CHECK(whyNot.find(settings.key) == std::string::npos, "the reason shows the geo-IP key");
        return;
    }
    const auto parts = engine::net::ParseUrl(*url);
    FUZZ_CHECK(parts && (parts->scheme == "https" ||
                         (parts->scheme == "http" && engine::net::IsLoopbackHost(parts->host))),
               "a geo-IP request that is neither https nor http to a loopback host: " + *url);
    FUZZ_CHECK(url->ends_with("/?key=" + settings.key + "&pretty=true") && settings.key.size() == 6,
               "a geo-IP request with another query: " + *url);
}

void CheckSkeleton() {
    auto skeleton = engine::media::ShapeSkeleton::Load("Skeletons/Puppy");
    if (!skeleton) return;
    skeleton->SetSlotsToSetupPose();
    for (const auto& shape : skeleton->Pose())
        for (float v : {shape.x, shape.y, shape.w, shape.h, shape.rotation})
            FUZZ_CHECK(Finite(v), "a skeleton shape that cannot be drawn: " + shape.part);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    const std::string_view text = lmfuzz::AsText(data, size);
    const auto overrides = Resources::ParseOverrides(text);
    const auto json = engine::ParseJson(text);
    FUZZ_CHECK(overrides.has_value() == (json && json->is_object()), "a config file taken that is not a JSON object");
    if (!overrides) return 0;
    Resources::SetOverrides(*overrides);

    for (const char* name : kAssets)
        if (const auto it = overrides->find(name); it != overrides->end()) CheckMerged(name, *it);

    try {
        const auto paths = Client::FileManager::ScriptablePaths::Load();
        const auto& hosts = paths.ServerDefaultUrls();
        FUZZ_CHECK(hosts.size() <= Client::LevelHostList::MaxHosts, "too many default level hosts");
        for (const auto& host : hosts)
            FUZZ_CHECK(Client::LevelHostList::NormalizeBaseUrl(host) == host, "a default level host not accepted: " + host);
        (void)paths.LevelFileName(59);
    } catch (const std::runtime_error&) {
        // The paths asset replaced by something other than an object: the documented refusal.
        const auto merged = Resources::LoadJson(Client::FileManager::ScriptablePaths::kResourceName);
        FUZZ_CHECK(!merged || !merged->is_object(), "the paths asset is refused though it is an object");
    }
    if (const auto embedded = lm::EmbeddedPath::Load()) (void)embedded->IsFileExist("levels/s/l_0.dat");
    if (const auto streaming = lm::StreamingConfig::Load())
        (void)streaming->IsFileExits(engine::AppFolders::StreamingAssetsPath() + "/levels/s/l_0.dat", true);
    (void)lm::AdjustKeys::Load();
    if (overrides->contains(engine::render::SpriteLibrary::kResource)) CheckSprites();
    if (overrides->contains(lm::GeoIpService::ResourceName)) CheckGeoIp();
    if (overrides->contains(lm::WindowsConfig::kResourceName)) (void)lm::WindowsConfig::Load();
    if (const auto it = overrides->find(lm::FontsSystem::kResourceName); it != overrides->end())
        if (const auto fonts = Resources::LoadJson(lm::FontsSystem::kResourceName)) (void)lm::FontsSystem::FromJson(*fonts);
    if (overrides->contains("Skeletons/Puppy")) CheckSkeleton();

    Resources::SetOverrides(Json::object());
    return 0;
}
