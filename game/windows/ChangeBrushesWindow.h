#pragma once
// The brush pop-up of the game screen: a sample of each of the eight brushes,
// the selected one framed. Tapping a sample (the selected one too) makes it
// the brush, resets the brush colour to 0, runs the caller's action and
// closes the window; the back button only closes it.
//
//   ChangeBrushesWindow/Panel/Title
//   ChangeBrushesWindow/Panel/Brushes/Brush_0 ... Brush_7   (each with Stroke and Selected)
//   ChangeBrushesWindow/Panel/Back

#include <functional>
#include <vector>

#include "game/economy/Brushes.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace Client {

class BrushTemplateView;

class ChangeBrushesWindow : public lm::BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "ChangeBrushesWindow";
    static void BuildTemplate(engine::Object& root);

    // onChangeBrush runs after every choice, before the window closes.
    void Initialize(std::function<void()> onChangeBrush);
    void OnClickView(Brushes type);

    const std::vector<BrushTemplateView*>& BrushTemplateViews() const { return _brushTemplateViews; }

    void Start() override;

private:
    void Refresh();

    std::vector<BrushTemplateView*> _brushTemplateViews;
    engine::Button* _backButton = nullptr;
    Brushes _currentBrush = Brushes::brush_0;
    std::function<void()> _onChangeBrush;
};

}  // namespace Client
