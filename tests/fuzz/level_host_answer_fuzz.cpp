// One level load through the level hosts, as AppData plans it: the answer
// is decrypted with the pass phrase, parsed and checked. The first byte
// chooses what the rest is:
//   even: the answer as it came;
//   odd:  an 8-byte salt and a plain level text, encrypted as the level
//         packer does, so the fuzzer reaches the level reader behind the cipher.
//   - an answer is delivered only as a level that passes the check, with
//     its cached copy ordered; anything else fails the load;
//   - the cached copy, read back as the cache step reads it, is the same
//     level and is not removed;
//   - the same text met as a cached file is removed exactly when it is not
//     a level, and the load then goes on to the hosts.

#include <algorithm>
#include <array>

#include "data/CryptoJsStaticHelper.h"
#include "game/level/LevelCheck.h"
#include "game/loading/LevelLoadPlan.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Client::LevelLoadAction;
using Client::LevelLoadInputs;
using Client::LevelLoadPlan;
using lm::StaticHelpers::CryptoJsStaticHelper;

constexpr const char* kPass = "k7#Qp!2vZ@9mL$4x";

LevelLoadInputs Inputs(bool cachedExists) {
    LevelLoadInputs in;
    in.number = 61;
    in.expected = 60;
    in.cachedFile = "LocalContainer/Saves/levels/s/l_61.dat";
    in.cachedExists = cachedExists;
    in.shippedFile = "levels/s/l_61.dat";
    in.useHosts = true;
    in.serverPath = "themegroup/s/60/61";
    in.passPhrase = kPass;
    return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = lmfuzz::SetupAndChoose(data, size);
    if (!in) return 0;
    std::string answer(in->rest);
    if (in->kind & 1) {
        if (answer.size() < CryptoJsStaticHelper::kSaltSize) return 0;
        std::array<std::uint8_t, CryptoJsStaticHelper::kSaltSize> salt{};
        std::copy_n(data + 1, salt.size(), salt.begin());
        answer = CryptoJsStaticHelper::EncryptAes(std::string_view(answer).substr(salt.size()), kPass, salt);
    }

    LevelLoadPlan plan(Inputs(false));
    FUZZ_CHECK(plan.Start().action == LevelLoadAction::RequestHosts, "a load without a cached file does not ask the hosts");
    const auto step = plan.Continue(answer);
    const auto direct = LevelLoadPlan::ReadHostAnswer(answer, kPass, "fuzz answer");
    FUZZ_CHECK(step.level == direct, "the plan and the answer reader disagree");
    FUZZ_CHECK(!step.removeCachedFile, "an answer removes the cached file");
    if (step.action == LevelLoadAction::Fail) {
        FUZZ_CHECK(!step.level && !step.cache, "a failed load hands on a level");
    } else {
        FUZZ_CHECK(step.action == LevelLoadAction::Deliver && step.level, "an answer neither delivers nor fails");
        FUZZ_CHECK(lm::LevelCheck::Check(*step.level).Ok(), "a delivered level fails the level check");
        FUZZ_CHECK(step.cache && step.target == plan.Inputs().cachedFile && !step.cacheText.empty(),
                   "a delivered host level is not cached");

        LevelLoadPlan again(Inputs(true));
        FUZZ_CHECK(again.Start().action == LevelLoadAction::ReadCache, "a cached file is not read first");
        const auto fromCache = again.Continue(step.cacheText);
        FUZZ_CHECK(fromCache.action == LevelLoadAction::Deliver && !fromCache.removeCachedFile && !fromCache.cache &&
                       fromCache.level == step.level,
                   "the cached copy does not read back as the delivered level");
    }
    FUZZ_CHECK(plan.Continue(answer).action == LevelLoadAction::Fail, "a finished load goes on");

    // The answer's text met as a cached file.
    LevelLoadPlan cached(Inputs(true));
    cached.Start();
    const auto read = cached.Continue(answer);
    const bool isLevel = lm::LevelCheck::FromText(answer, "fuzz cache").has_value();
    if (isLevel) {
        FUZZ_CHECK(read.action == LevelLoadAction::Deliver && !read.removeCachedFile, "a good cached file is not used");
    } else {
        FUZZ_CHECK(read.action == LevelLoadAction::RequestHosts && read.removeCachedFile,
                   "a damaged cached file is kept, or the load does not go on to the hosts");
    }
    return 0;
}
