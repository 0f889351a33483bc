// Decrypting the level hosts' answer for a 20 x 20 level (passphrase AES,
// Base64 in lines of 64 characters, as the hosts send it).
#include <benchmark/benchmark.h>

#include <string>

#include "data/CryptoJsStaticHelper.h"
#include "game/level/LevelModel.h"

namespace {
using lm::StaticHelpers::CryptoJsStaticHelper;
// Encryption and decryption must use the same phrase, or the check before the loop fails.
constexpr const char* kPassPhrase = "b3nch-Pa$s!phras";

// Builds a level with predictable content. Letters advance by one per column and seven per row,
// modulo 26: row 1 starts with "H", and row 3, column 5 wraps to "A". Each row's first eight
// letters form a word, "ABCDEFGH" for row 0, and its cells, word and clue are added together so
// the three lists stay aligned by index.
std::string BigLevelText() {
    lm::ProgressManager::LevelModel model;
    model.Key = 1700000000400;
    for (int r = 0; r < 20; ++r) {
        model.level.matrix.emplace_back();
        for (int c = 0; c < 20; ++c) model.level.matrix.back().push_back(std::string(1, char('A' + (r * 7 + c) % 26)));
        std::vector<lm::ProgressManager::Level::Cell> cells;
        std::string word;
        for (int c = 0; c < 8; ++c) {
            cells.push_back({r, c});
            word += model.level.matrix[r][c];
        }
        model.level.indices.push_back(cells);
        model.level.words.push_back(word);
        model.level.questions.push_back("A clue of some length for the word in row " + std::to_string(r));
    }
    return model.ToJsonText();
}

void BM_DecryptLevelAnswer20x20(benchmark::State& state) {
    const std::string plain = BigLevelText();
    const std::string answer = CryptoJsStaticHelper::EncryptAes(plain, kPassPhrase);
    // The round trip is checked once before timing, so a failing decryption is not measured as a
    // fast one.
    if (CryptoJsStaticHelper::DecryptAes(answer, kPassPhrase) != plain) {
        state.SkipWithError("the answer does not decrypt to the level");
        return;
    }
    for (auto _ : state) {
        std::string text = CryptoJsStaticHelper::DecryptAes(answer, kPassPhrase);
        benchmark::DoNotOptimize(text.data());
    }
    // Throughput counts the encrypted answer's bytes, not those of the plain text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(answer.size()));
}
BENCHMARK(BM_DecryptLevelAnswer20x20);

}  // namespace
