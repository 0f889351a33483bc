/*
 * Writes a level snapshot as a flat run of fields and reads it back. The fields carry no names, so
 * Read must take them in exactly the order and types Write puts them; a change to one needs the
 * same change in the other.
 */
#include "game/level/LevelProgress.h"

namespace lm::ProgressManager {

void LevelProgress::Write(engine::BinaryWriter& w) const {
    w.I32(Number);
    w.I32(SizeX);
    w.I32(SizeY);
    w.I32(Time);
    w.I32(InterShowedCount);
    w.Count(InsertedWords.size());
    for (const auto& word : InsertedWords) word.Write(w);
    w.Count(HintOpenedFirstLetters.size());
    for (const auto& word : HintOpenedFirstLetters) w.String(word);
    w.I32(CurrentAngle);
    w.I32(BoneKey);
    w.Bool(BoneOpened);
    w.I32(HintUsed);
    w.I32(RotatedUsed);
}

bool LevelProgress::Read(engine::BinaryReader& r) {
    if (!r.I32(Number) || !r.I32(SizeX) || !r.I32(SizeY) || !r.I32(Time) || !r.I32(InterShowedCount)) return false;
    std::size_t n = 0;
    if (!r.Count(n, InsertedWordParam::kMinBytes)) return false;
    // Replaces old entries, but a later failure leaves the record partly overwritten, so its
    // contents count only when Read returns true.
    InsertedWords.assign(n, {});
    for (auto& word : InsertedWords)
        if (!word.Read(r)) return false;
    // 4 bytes is the encoded size of an empty string.
    if (!r.Count(n, 4)) return false;
    HintOpenedFirstLetters.assign(n, {});
    for (auto& word : HintOpenedFirstLetters)
        if (!r.String(word)) return false;
    return r.I32(CurrentAngle) && r.I32(BoneKey) && r.Bool(BoneOpened) && r.I32(HintUsed) && r.I32(RotatedUsed);
}

}  // namespace lm::ProgressManager
