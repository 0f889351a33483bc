#pragma once
// A row of tabs over an enumeration T: the current tab, the animated change
// (the old page hides, then the new one shows, while further clicks are
// ignored), the silent change, the current page shown or hidden without a
// change, the bar sliding out of view and back, and the pages' preparation.
//
// The bar, its tabs (in bar order) and the first tab's value come from the
// template (SetTabs, SetFirstTab). At Start the first tab whose value is
// FirstTab() becomes current; a missing one is a configuration error
// (TabConfigurationError, naming the value), and so is a silent change to a
// missing tab.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Event.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/routine/Routine.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "runtime/CoroutineManager.h"
#include "runtime/extensions/TransformExtensions.h"
#include "ui/tabs/ATab.h"
#include "ui/tabs/TabConfigurationError.h"

namespace lm {

template <typename T>
class TabSystem : public engine::Component {
public:
    // Below its own height under the anchor, the bar is out of view.
    static constexpr float kPanelHiddenMargin = 33.0f;
    static constexpr float kPanelSlideTime = 0.2f;

    // (silent, new tab's value), after each change.
    engine::Event<bool, T> OnChangeTab;

    // Template values.
    void SetTabs(engine::RectTransform* tabsPanel, std::vector<ATab<T>*> tabs) {
        _tabsPanel = tabsPanel;
        _tabs = std::move(tabs);
    }
    void SetFirstTab(T value) { _firstTab = value; }

    virtual T FirstTab() const { return _firstTab; }

    void Start() override {
        if (_tabs.empty()) return;
        _nowTab = Find(FirstTab());
        if (!_nowTab) throw TabConfigurationError(NameOf(FirstTab()));
        for (ATab<T>* tab : _tabs) {
            IPageAnimator* page = tab->PageAnimator();
            if (tab == _nowTab) {
                tab->Activate();
                if (page) page->ShowFast();
            } else {
                tab->Deactivate();
                if (page) page->HideFast();
            }
            tab->Initialize(this);
        }
        _animationActive = false;
        InitializeTabs();
    }

    virtual void InitializeTabs() {
        for (ATab<T>* tab : _tabs) tab->SetLocked(false);
    }

    virtual void OnClickTab(ATab<T>* tab, bool withRepeat) {
        if (_animationActive || !tab || !Contains(tab)) return;
        ChangeTab(tab, withRepeat);
    }

    virtual void ChangeTab(ATab<T>* tab, bool withRepeat) {
        if (!tab) return;
        if (tab == _nowTab && withRepeat) {
            IPageAnimator* page = tab->PageAnimator();
            if (page && page->OnClickRepeat()) page->OnClickRepeat()();
            return;
        }
        ATab<T>* old = _nowTab;
        _nowTab = tab;
        tab->Activate();
        if (old) old->Deactivate();
        _animationActive = true;
        const bool forward = old && Index(old) < Index(tab);
        engine::Sequence change = engine::Tweens::NewSequence();
        change.SetTarget(this);
        if (old && old->PageAnimator()) change.Append(old->PageAnimator()->Hide(SideOf(!forward)));
        if (IPageAnimator* page = tab->PageAnimator()) change.Append(page->Show(SideOf(forward)));
        const T value = tab->Tab;
        change.AppendCallback([this, value] {
            _animationActive = false;
            OnChangeTab.Invoke(false, value);
        });
    }

    // A click on a locked tab.
    virtual void OnClickTabDisabled(ATab<T>* /*tab*/) {}

    void SilentChangeTab(T tabType, bool force) {
        ATab<T>* tab = Find(tabType);
        if (!tab) throw TabConfigurationError(NameOf(tabType));
        if (tab == _nowTab && !force) return;
        ATab<T>* old = _nowTab;
        _nowTab = tab;
        if (old) old->Deactivate();
        tab->Activate();
        if (old && old->PageAnimator()) old->PageAnimator()->HideFast();
        if (IPageAnimator* page = tab->PageAnimator()) page->ShowFast();
        OnChangeTab.Invoke(true, tab->Tab);
    }

    engine::Sequence ShowNow() {
        engine::Sequence s = engine::Tweens::NewSequence();
        if (!_nowTab) return s;
        s.AppendCallback([this] { InitializeTabs(); });
        if (IPageAnimator* page = _nowTab->PageAnimator()) s.Append(page->Show());
        return s;
    }
    engine::Sequence HideNow() {
        if (_nowTab && _nowTab->PageAnimator()) return _nowTab->PageAnimator()->Hide();
        return engine::Tweens::NewSequence();
    }
    void ShowNowFast() {
        InitializeTabs();
        if (_nowTab && _nowTab->PageAnimator()) _nowTab->PageAnimator()->ShowFast();
    }
    void HideNowFast() {
        if (_nowTab && _nowTab->PageAnimator()) _nowTab->PageAnimator()->HideFast();
    }

    engine::Sequence ShowPanel() {
        engine::Sequence s = engine::Tweens::NewSequence();
        s.SetTarget(this);
        if (_tabsPanel) s.Append(engine::tween::DOAnchorPosY(_tabsPanel, _defaultHeightOfBottomPanel, kPanelSlideTime));
        s.AppendCallback([this] { OnShowed(); });
        return s;
    }
    engine::Sequence HidePanel() {
        engine::Sequence s = engine::Tweens::NewSequence();
        s.SetTarget(this);
        if (_tabsPanel) {
            _defaultHeightOfBottomPanel = _tabsPanel->anchoredPosition().y;
            s.Append(engine::tween::DOAnchorPosY(_tabsPanel, HiddenY(), kPanelSlideTime).SetEase(engine::Ease::InCubic));
        }
        s.AppendCallback([this] { OnHided(); });
        return s;
    }
    void ShowPanelFast() {
        if (_tabsPanel) TransformExtensions::SetAnchorPositionY(*_tabsPanel, _defaultHeightOfBottomPanel);
        OnShowed();
    }
    void HidePanelFast() {
        if (_tabsPanel) {
            _defaultHeightOfBottomPanel = _tabsPanel->anchoredPosition().y;
            TransformExtensions::SetAnchorPositionY(*_tabsPanel, HiddenY());
        }
        OnHided();
    }

    // Prepares the pages one per frame, the first on the second frame from now.
    void PrepareTabs() { CoroutineManager::StartCoroutineStatic(PrepareRoutine(engine::Weak<TabSystem>(this))); }

    virtual void OnShowed() {}
    virtual void OnHided() {}

    ATab<T>* NowTab() const { return _nowTab; }
    const std::vector<ATab<T>*>& TabList() const { return _tabs; }
    bool IsAnimationActive() const { return _animationActive; }
    engine::RectTransform* TabsPanel() const { return _tabsPanel; }

protected:
    ATab<T>* Find(T value) const {
        auto it = std::find_if(_tabs.begin(), _tabs.end(), [value](ATab<T>* t) { return t && t->Tab == value; });
        return it == _tabs.end() ? nullptr : *it;
    }
    bool Contains(const ATab<T>* tab) const { return std::find(_tabs.begin(), _tabs.end(), tab) != _tabs.end(); }

    engine::RectTransform* _tabsPanel = nullptr;
    std::vector<ATab<T>*> _tabs;
    ATab<T>* _nowTab = nullptr;
    bool _animationActive = false;
    float _defaultHeightOfBottomPanel = 0.0f;

private:
    // The direction flag as the pages take it: true is Right, false is Left.
    static Side SideOf(bool flag) { return flag ? Side::Right : Side::Left; }
    static std::string NameOf(T value) {
        if constexpr (engine::NamedEnum<T>) return std::string(engine::EnumName(value));
        else return std::to_string(static_cast<long long>(value));
    }
    std::ptrdiff_t Index(const ATab<T>* tab) const {
        return std::find(_tabs.begin(), _tabs.end(), tab) - _tabs.begin();
    }
    float HiddenY() const { return -(_tabsPanel->sizeDelta().y + kPanelHiddenMargin); }

    static engine::Routine PrepareRoutine(engine::Weak<TabSystem> self) {
        engine::NextFrame first;
        co_await first;
        for (std::size_t i = 0;; ++i) {
            engine::NextFrame next;
            co_await next;
            TabSystem* system = self.Get();
            if (!system || i >= system->_tabs.size()) co_return;
            if (IPageAnimator* page = system->_tabs[i]->PageAnimator()) page->Prepare();
        }
    }

    T _firstTab{};
};

}  // namespace lm
