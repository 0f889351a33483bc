#pragma once
// The tutorial's message box: a title with the step counter ("Task 2/4")
// and the step's task or, once found, its done text. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepText.h"

namespace engine {
class Text;
}

namespace Client {

class TutorialMessage : public engine::Component {
public:
    static constexpr const char* _countStepsKey = "tutorial_message_title";

    // Template parts; either may be absent.
    void SetParts(engine::Text* title, engine::Text* message) {
        _textTitle = title;
        _textMessage = message;
    }

    void Initialise(std::vector<TutorialStepText> stepTexts) { _stepTexts = std::move(stepTexts); }
    const std::vector<TutorialStepText>& StepTexts() const { return _stepTexts; }

    // The title's counter for num and the step's task or done text (the
    // step clamped to the steps there are). Nothing without steps.
    void UpdateView(int num, bool isDone);
    // The title's translation, a blank, num + 1, "/" and the count.
    static std::string GetTaskCounterText(int currentNum, int countAll);
    void SetText(const std::string& title, const std::string& text);

private:
    engine::Text* _textTitle = nullptr;
    engine::Text* _textMessage = nullptr;
    std::vector<TutorialStepText> _stepTexts;
};

}  // namespace Client
