/*
 * Fills the tutorial's message box from a list of step texts, picking the task or the done text by
 * step number and adding a counter to the title.
 */
#include "game/tutorial/TutorialMessage.h"

#include <algorithm>

#include "engine/canvas/graphics/Text.h"
#include "runtime/extensions/StringExtensions.h"

namespace Client {

void TutorialMessage::UpdateView(int num, bool isDone) {
    // Also protects the clamp below, whose upper bound would be -1 for an empty list.
    if (_stepTexts.empty()) return;
    const int count = static_cast<int>(_stepTexts.size());
    // With four steps, number 7 picks index 3 and number -1 picks index 0.
    const TutorialStepText& step = _stepTexts[static_cast<std::size_t>(std::clamp(num, 0, count - 1))];
    SetText(GetTaskCounterText(num, count), isDone ? step.TextDone : step.TextTask);
}

std::string TutorialMessage::GetTaskCounterText(int currentNum, int countAll) {
    // Step numbers count from zero, so number 1 of 4 reads "2/4".
    return lm::StringExtensions::Translate(_countStepsKey) + " " + std::to_string(currentNum + 1) + "/" +
           std::to_string(countAll);
}

void TutorialMessage::SetText(const std::string& title, const std::string& text) {
    if (_textTitle) _textTitle->SetText(title);
    if (_textMessage) _textMessage->SetText(text);
}

}  // namespace Client
