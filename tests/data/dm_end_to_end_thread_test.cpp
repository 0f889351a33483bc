// A level from the level hosts to a file and back, through the data facade:
// a 20 x 20 level served as passphrase-AES text by a loopback host behind one
// that refuses connections, fetched through the queue's all-hosts load,
// decrypted, saved as a JSON file through the queue and loaded again from the
// file provider.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>

#include "data/CryptoJsStaticHelper.h"
#include "data/DM.h"
#include "engine/net/HttpClient.h"
#include "game/level/LevelModel.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

using lm::DM;
using lm::OrderTaskProvider;
using lm::OrderTaskResultDataType;
using lm::TaskText;
using lm::ProgressManager::LevelModel;
using lm::StaticHelpers::CryptoJsStaticHelper;

namespace {
constexpr const char* kPassPhrase = "t3st-Pa$s!phrase";  // 16 printable characters, as the hosts use

// A 20 x 20 grid with twenty words, one along each row.
LevelModel BigLevel() {
    LevelModel model;
    model.Key = 1700000000123;
    auto& level = model.level;
    for (int r = 0; r < 20; ++r) {
        level.matrix.emplace_back();
        for (int c = 0; c < 20; ++c) level.matrix.back().push_back(std::string(1, char('A' + (r * 7 + c * 3) % 26)));
        std::string word;
        std::vector<lm::ProgressManager::Level::Cell> cells;
        for (int c = r % 5; c < r % 5 + 6 + r % 9; ++c) {
            word += level.matrix[r][c];
            cells.push_back({r, c});
        }
        level.words.push_back(word);
        level.indices.push_back(cells);
        level.questions.push_back("Clue number " + std::to_string(r) + ": a word of " + std::to_string(word.size()));
    }
    return model;
}
}  // namespace

TEST(DMEndToEnd, ALevelFetchedFromTheHostsIsDecryptedSavedAndLoadedAgain) {
    const LevelModel level = BigLevel();
    const std::string plain = level.ToJsonText();
    ASSERT_GT(plain.size(), 1500u);
    // A fixed salt keeps the wrong pass phrase's outcome fixed: with a random
    // one, about one text in 256 would still end in padding that checks out.
    constexpr std::array<std::uint8_t, 8> kSalt = {0x3c, 0x91, 0x07, 0xe2, 0x5a, 0x4d, 0xb8, 0x16};
    const std::string encrypted = CryptoJsStaticHelper::EncryptAes(plain, kPassPhrase, kSalt);
    ASSERT_FALSE(encrypted.empty());

    lmtest::LoopbackHttp host;
    std::atomic<int> gets{0};
    host.Server().Get("/db/themegroup/s/0/7", [&](const httplib::Request&, httplib::Response& res) {
        ++gets;
        res.set_content(encrypted, "text/plain");
    });
    ASSERT_TRUE(host.Start());
    const std::string refused = "http://127.0.0.1:" + std::to_string(lmtest::ClosedLoopbackPort()) + "/";
    DM::Initialize();
    lm::ServerProvider::InitializeDatabases({refused, host.Url("/")}, "db", "");
    const std::string folder = DM::PersistentPath() + "/LocalContainer/Saves/levels/s";
    DM::InitFolder({folder});
    const std::string file = folder + "/l_7.dat";

    // Two requests for the level while it downloads: one GET, both answered.
    auto& queue = *DM::OrderTask();
    std::vector<TaskText> answers;
    for (int i = 0; i < 2; ++i)
        queue
            .GetOrderTaskBuilder<TaskText>(OrderTaskProvider::ServersAll, OrderTaskResultDataType::String,
                                           "themegroup/s/0/7", 0)
            .SetCallback([&](TaskText text) { answers.push_back(std::move(text)); })
            .BuildAndOrder();
    ASSERT_TRUE(lmtest::PumpUntil([&] { return answers.size() == 2; }, 30.0));
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(gets.load(), 1);
    EXPECT_EQ(lm::ServerProvider::Hosts().front(), host.Url("/"));  // the host that answered leads now

    auto decrypted = LevelModel::FromJsonText(CryptoJsStaticHelper::DecryptAes(*answers[0], kPassPhrase));
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(*decrypted, level);
    const std::string wrong = CryptoJsStaticHelper::DecryptAes(*answers[0], "wrong-pass-phrase");
    EXPECT_EQ(wrong, "");
    EXPECT_FALSE(LevelModel::FromJsonText(wrong));

    std::optional<bool> saved;
    queue.GetOrderTaskBuilder<LevelModel>(OrderTaskProvider::Files, OrderTaskResultDataType::Json, file, 0)
        .SetSaveObj(*decrypted)
        .SetCallback([&](bool ok) { saved = ok; })
        .BuildAndOrder();
    ASSERT_TRUE(lmtest::PumpUntil([&] { return saved.has_value(); }, 10.0));
    EXPECT_TRUE(*saved);
    EXPECT_TRUE(DM::Files()->Exist(file));

    std::optional<LevelModel> loaded;
    DM::Files()->LoadJsonAsync<LevelModel>(file, [&](LevelModel m) { loaded = std::move(m); });
    ASSERT_TRUE(lmtest::PumpUntil([&] { return loaded.has_value(); }, 10.0));
    EXPECT_EQ(*loaded, level);
    for (auto p : {OrderTaskProvider::Files, OrderTaskProvider::ServersAll})
        EXPECT_EQ(queue.TasksLeft(p), lm::OrderTask::SlotCount(p));
    engine::net::HttpClient::Shutdown();
}
