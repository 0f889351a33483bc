/*
 * Decrypts through PassphraseAes and, when that hands back a Base64 reason, logs it and passes it
 * to one process-wide reporter. Setting and reading the reporter share a mutex; other decryption
 * failures yield only the empty text.
 */
#include "data/CryptoJsStaticHelper.h"

#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace lm::StaticHelpers {

namespace {

std::mutex& ReporterMutex() {
    static std::mutex m;
    return m;
}
CryptoJsStaticHelper::FormatErrorReporter& Reporter() {
    static CryptoJsStaticHelper::FormatErrorReporter r;
    return r;
}

void ReportFormatError(std::string_view cause) {
    CryptoJsStaticHelper::FormatErrorReporter reporter;
    {
        // The reporter is copied under the lock and called after its release, so a reporter that
        // sets another one cannot deadlock.
        std::lock_guard lock(ReporterMutex());
        reporter = Reporter();
    }
    engine::Log::Warning("[CryptoJsStaticHelper] DecryptAes: {}", cause);
    if (reporter) reporter("Custom exception DecryptAes.", cause);
}

}  // namespace

void CryptoJsStaticHelper::SetFormatErrorReporter(FormatErrorReporter reporter) {
    std::lock_guard lock(ReporterMutex());
    Reporter() = std::move(reporter);
}

std::string CryptoJsStaticHelper::DecryptAes(std::string_view encryptedString, std::string_view passphrase) {
    std::string notBase64;
    std::string plain = PassphraseAes::Decrypt(encryptedString, passphrase, &notBase64);
    if (!notBase64.empty()) ReportFormatError(notBase64);
    return plain;
}

}  // namespace lm::StaticHelpers
