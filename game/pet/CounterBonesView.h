#pragma once
// The bones counter of the game screen: "<bones>/<bones for feed>". When a
// bone is found on the board its icon flies from the cell into the counter,
// and the counter rolls from the old value down to the new one; when that
// bone fed the pet (the count is back to 0) the counter turns into the fed
// icon, fades away and is deactivated.
//
// The template "UI/CounterBonesView" (BuildTemplate, values in
// "UI/CounterBonesView"):
//
//   CounterBonesView          the whole counter (its fade)
//     Window                  the clipped window the values roll through
//       Up, Center, Down      the three anchors: above, in and below it
//         TextPrev, TextNew   the old and the new value (each under one anchor)
//         Bone                the counter's bone picture
//         Feed                the fed icon
//     BoneTarget              where the flying bone lands
//     TestCellParent          the cell of the development test run
//
// A flight started while one runs completes the running one first.

#include <functional>
#include <string>

#include "engine/core/Weak.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine
namespace Quillon {
class CellView;
}

namespace Client {

class CounterBonesView : public engine::RoutineHost {
public:
    static constexpr const char* kTemplateName = "UI/CounterBonesView";
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kFlightScale = 1.7f;
    static constexpr float kFlightPause = 0.2f;
    static constexpr float kRollTime = 0.4f;
    static constexpr float kNewTextScale = 1.2f;

    static void BuildTemplate(engine::Object& root);

    // The texts of the bones now and after the next bone; called for each level.
    void Initialize();
    // The bone of the cell flies in and the counter rolls; action runs when it
    // is over (null: nothing). The bones count is already raised.
    void PlayCounterAnim(Quillon::CellView* cellView, std::function<void()> action);
    // Completes the running animation.
    void Dispose();
    // The bones count is 0.
    static bool IsLastBone();

    // The old text takes the new text's value, then the new text this one.
    void SetValueNew(const std::string& text);
    void SetValuePrev(const std::string& text);
    // Every part back where a flight starts: the old value shown in the
    // centre, the new one above, hidden, at scale 1.2; the counter shown.
    void ResetALL();

    // The development test run (no game code calls it): when isTestRun is
    // set it is cleared, the test count goes up by one and the new text shows
    // it over _testCounter2 ("1/5"), and a cell made from _testCellViewPrefab
    // flies its bone in after 1 s and is destroyed 2 s later.
    void UpdateTestRun();
    bool isTestRun = false;

    engine::Text* TextValueNew() const { return _textValueNew; }
    engine::Text* TextValuePrev() const { return _textValuePrev; }
    bool IsAnimating() const;

    void Awake() override;

private:
    static engine::Routine TestRun(engine::Weak<CounterBonesView> self);

    engine::Text* _textValueNew = nullptr;
    engine::Text* _textValuePrev = nullptr;
    engine::RectTransform* _textNewRect = nullptr;
    engine::RectTransform* _textPrevRect = nullptr;
    engine::CanvasGroup* _textNewCanvasGroup = nullptr;
    engine::CanvasGroup* _textPrevCanvasGroup = nullptr;
    engine::RectTransform* _containerUp = nullptr;
    engine::RectTransform* _containerCenter = nullptr;
    engine::RectTransform* _containerDown = nullptr;
    engine::RectTransform* _parentForBoneAnim = nullptr;
    engine::RectTransform* _boneRectTransform = nullptr;
    engine::CanvasGroup* _boneCanvasGroup = nullptr;
    engine::RectTransform* _feedRectTransform = nullptr;
    engine::CanvasGroup* _feedCanvasGroup = nullptr;
    engine::CanvasGroup* _boneObjectCanvasGroup = nullptr;
    std::string _testCellViewPrefab;
    engine::RectTransform* _testParentForCell = nullptr;

    engine::Sequence _animation;
    int _testCounter = 0;
    int _testCounter2 = 5;
};

}  // namespace Client
