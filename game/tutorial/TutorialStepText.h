#pragma once
// The texts of one tutorial step: the task, the text once it is done, and
// the word the step expects.

#include <string>

namespace Client {

struct TutorialStepText {
    std::string TextTask;
    std::string TextDone;
    std::string CurrentWord;
};

}  // namespace Client
