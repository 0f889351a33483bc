// tcf: decodes an IAB TCF v2 TC string as the game does.
//
//   tcf [--tcf-config FILE] TC_STRING
//
// Prints one JSON object: "fields" (every field of the string, its purpose
// and vendor sets; engine/sdk/tcf/TcModelJson.h), "purposes" (the consented
// and legitimate-interest purposes the TCF configuration knows, with their
// names) and "saveCmp" (what the consent platform would store for it:
// "cmp_str", "cmp_ads_count", "cmp_ads_all", "cmp_count"). FILE is the TCF
// configuration asset (default assets/Resources/TcfConfig.json, from the
// source folder). A string the codec refuses prints the reason and exits 1;
// a bad command line exits 2.

#include <iostream>
#include <string>

#include "engine/json/Json.h"
#include "engine/sdk/tcf/TcModelJson.h"
#include "monetisation/consent/GoogleConsentPlatform.h"
#include "monetisation/consent/TcfClient.h"
#include "monetisation/consent/TcfScriptable.h"
#include "tools/common/ToolArgs.h"

namespace {

const lm::tools::ToolArgs kTool("tcf", "tcf [--tcf-config FILE] TC_STRING");

nlohmann::ordered_json Purposes(const engine::sdk::tcf::PurposeCollection& purposes) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& [id, p] : purposes) out.push_back({{"id", id}, {"name", p.name}});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string configPath = "assets/Resources/TcfConfig.json";
    std::string tcString;
    bool haveString = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tcf-config") {
            if (i + 1 >= argc) return kTool.Usage("missing value for --tcf-config");
            configPath = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return kTool.Usage("unknown option " + arg);
        } else if (haveString) {
            return kTool.Usage("one TC string only");
        } else {
            tcString = arg;
            haveString = true;
        }
    }
    if (!haveString) return kTool.Usage("no TC string");

    std::string configText;
    if (!lm::tools::ReadText(configPath, configText)) return kTool.Fail("cannot read " + configPath);
    const auto config = engine::ParseJson(configText);
    if (!config || !config->is_object()) return kTool.Fail(configPath + " is not a JSON object");
    lm::TcfClient::I().Initialize(lm::TcfScriptable::FromJson(*config));

    const auto result = lm::TcfClient::I().GetParser()->Parse(tcString);
    if (!result) return kTool.Fail("refused: " + result.error);
    const lm::ConsentCounts counts = lm::GoogleConsentPlatform::CountConsent(*result.parsed);

    nlohmann::ordered_json out;
    out["fields"] = engine::sdk::tcf::ToJson(result.parsed->model);
    out["purposes"] = {{"consents", Purposes(result.parsed->purposeConsents)},
                       {"legitimateInterests", Purposes(result.parsed->purposeLegitimateInterests)}};
    out["saveCmp"] = {{lm::GoogleConsentPlatform::PREF_CMP_KEY, tcString},
                      {lm::GoogleConsentPlatform::PREF_ADS_PERMISSION_COUNT_KEY, counts.adsCount},
                      {lm::GoogleConsentPlatform::PREF_ADS_ALL_PERMISSION_ACCEPT_KEY, counts.adsAll},
                      {lm::GoogleConsentPlatform::PREF_PERMISSION_COUNT_KEY, counts.count}};
    std::cout << out.dump(2) << "\n";
    return 0;
}
