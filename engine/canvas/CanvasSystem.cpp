/*
 * Tracks which root canvases need layout or redraw and brings them up to date. Changes arrive
 * through Mark, which flags the topmost canvas; UpdateCanvases then refreshes root rectangles,
 * compares hierarchy signatures, rebuilds dirty layouts and raises size notifications, repeating
 * while work remains. All bookkeeping lives in one shared state, where version and mark counters
 * let an idle frame skip the pass.
 */
#include "engine/canvas/CanvasSystem.h"

#include <functional>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/layout/LayoutRebuilder.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
struct SystemState {
    bool installed = false;
    // Starts true, so a change is reported before anything has been marked.
    bool anyChanged = true;
    int layoutDepth = 0;
    int updating = 0;
    // The hierarchy version the roots' signatures were last taken at: while
    // it stays, no signature can change.
    std::uint64_t signedAt = 0;
    // The root canvases found at a hierarchy version.
    std::vector<Canvas*> roots;
    std::uint64_t rootsAt = 0;
    // Marks so far, and what the end-of-frame pass last left settled: no
    // layout due with these marks, this hierarchy and this display size.
    std::uint64_t marks = 0;
    bool settled = false;
    std::uint64_t settledMarks = 0;
    std::uint64_t settledAt = 0;
    Vec2 settledSize{};
};
SystemState& S() {
    static SystemState s;
    return s;
}

void FindRoots(Object* o, std::vector<Canvas*>& out) {
    if (o->IsDestroyed() || !o->ActiveSelf()) return;
    if (auto* c = o->GetComponent<Canvas>()) {
        out.push_back(c);
        // The search stops at the first canvas on a branch, so nested canvases are never listed as
        // roots.
        return;
    }
    for (std::size_t i = 0; i < o->ChildCount(); ++i) FindRoots(o->Child(i), out);
}

// The multiply after the xor makes the result depend on order, so swapping two siblings changes
// the signature.
void Hash(std::uint64_t& h, std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}

void Signature(const Object* o, std::uint64_t& h) {
    if (o->IsDestroyed()) return;
    Hash(h, reinterpret_cast<std::uintptr_t>(o));
    Hash(h, o->ActiveSelf() ? 1 : 2);
    // Nothing below an inactive object is hashed, so changes there do not trigger a layout until
    // it is activated.
    if (!o->ActiveSelf()) return;
    Hash(h, o->ChildCount());
    for (std::size_t i = 0; i < o->ChildCount(); ++i) Signature(o->Child(i), h);
}

// The root canvases of the current hierarchy, found again only after it changed.
const std::vector<Canvas*>& Roots() {
    // The result refers to the shared cache, which a later call refills once the hierarchy has
    // changed; copy it before running code that may change objects.
    SystemState& s = S();
    if (s.rootsAt != detail::HierarchyVersion()) {
        s.roots.clear();
        for (Scene* scene : SceneManager::All())
            for (Object* r : scene->Roots()) FindRoots(r, s.roots);
        s.rootsAt = detail::HierarchyVersion();
    }
    return s.roots;
}
// Nothing marked, made, moved or resized since the last pass settled:
// every root rectangle, signature and layout is as that pass left it.
bool Settled() {
    // Draw marks count too: a colour change alone unsettles this and costs one pass, which settles
    // again if it finds no layout due.
    const SystemState& s = S();
    return s.settled && s.settledMarks == s.marks && s.settledAt == detail::HierarchyVersion() &&
           s.settledSize == Display::Size();
}
}  // namespace

void CanvasSystem::Install() {
    if (S().installed) return;
    S().installed = true;
    App::AddHook(
        FramePhase::Input,
        [] {
            // Layout is brought up to date first, so queued input is handled against current
            // rectangles.
            if (PointerInput::HasQueuedInput()) UpdateCanvases();
            PointerInput::ProcessFrame();
        },
        [] {
            const bool work = PointerInput::HasQueuedInput() || PointerInput::WentDownThisFrame() ||
                              PointerInput::WentUpThisFrame();
            return work ? -App::kNever : App::kNever;
        });
    App::AddHook(FramePhase::PostLateUpdate, [] { UpdateCanvases(); },
                 [] { return Settled() ? App::kNever : -App::kNever; });
    Display::OnResized().Add([] {
        for (Canvas* c : Roots()) RefreshRootRect(*c);
        S().anyChanged = true;
    });
}

void CanvasSystem::Mark(const Object* obj, CanvasChange kind) {
    Canvas* top = nullptr;
    // The walk goes on to the top and keeps the last canvas found, which is the outermost one.
    for (const Object* o = obj; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) top = c;
    if (!top) return;
    ++S().marks;
    S().anyChanged = true;
    top->_drawDirty = true;
    // Changes made by a running layout do not ask for another one, or each rebuild would make its
    // own canvas dirty again.
    if (kind == CanvasChange::Layout && S().layoutDepth == 0) top->_layoutDirty = true;
}

bool CanvasSystem::AnyChanged() { return S().anyChanged; }

void CanvasSystem::MarkAllDrawn() {
    // Pending layout flags and the mark counter stay as they are, so drawing does not cancel a
    // layout that is due.
    S().anyChanged = false;
    for (Canvas* c : Roots()) c->_drawDirty = false;
}

std::vector<Canvas*> CanvasSystem::RootCanvases() { return Roots(); }

void CanvasSystem::RefreshRootRect(Canvas& canvas) {
    if (canvas.IsActiveAndEnabled()) canvas.UpdateRootRect();
}

// A counter rather than a flag, so nested layouts can enter and leave in pairs.
void CanvasSystem::EnterLayout() { ++S().layoutDepth; }
void CanvasSystem::LeaveLayout() { --S().layoutDepth; }

void CanvasSystem::UpdateCanvases() {
    SystemState& s = S();
    if (s.updating > 0) return;  // a size handler asked again: the loop below covers it
    if (Settled()) return;
    s.settled = false;
    ++s.updating;
    // Weak references, because size handlers run inside the loop and may destroy a canvas that is
    // still to come.
    std::vector<Weak<Canvas>> roots;
    // A handler can make a canvas dirty again, so passes repeat, at most four times. If the fourth
    // still did work, settled stays false and the next call carries on.
    for (int pass = 0; pass < 4; ++pass) {
        bool worked = false;
        roots.clear();
        for (Canvas* c : Roots()) roots.emplace_back(c);
        // Taken before any handler runs: if one changes the hierarchy, signedAt falls behind and
        // signatures are taken again.
        const std::uint64_t version = detail::HierarchyVersion();
        const bool signedNow = version == S().signedAt;
        for (auto& w : roots) {
            Canvas* root = w.Get();
            if (!root || !root->IsActiveAndEnabled()) continue;
            root->UpdateRootRect();
            std::uint64_t sig = root->_signature;
            if (!signedNow) {
                sig = 1469598103934665603ull;
                Signature(root->object(), sig);
            }
            if (sig != root->_signature) {
                root->_signature = sig;
                root->_layoutDirty = true;
                root->_drawDirty = true;
                S().anyChanged = true;
            }
            if (!root->_layoutDirty) continue;
            // Cleared before the rebuild, so a mark set by a size handler survives for the next
            // pass.
            root->_layoutDirty = false;
            worked = true;
            RectTransform* rt = root->rectTransform();
            if (!rt) continue;
            EnterLayout();
            LayoutRebuilder::Rebuild(*rt);
            // Layout is left before the handlers run, so their layout changes do mark the canvas
            // dirty.
            LeaveLayout();
            std::vector<Weak<RectTransform>> changed;
            RectTransform::CollectSizeChanges(root->object(), Vec2{}, changed, true);
            for (auto& c : changed)
                if (RectTransform* r = c.Get()) r->OnSizeChanged().Invoke();
        }
        if (!signedNow) S().signedAt = version;
        if (!worked) {
            s.settled = true;
            s.settledMarks = s.marks;
            s.settledAt = detail::HierarchyVersion();
            s.settledSize = Display::Size();
            break;
        }
    }
    --s.updating;
}

namespace detail {
void MarkCanvasChanged(const Object* obj, CanvasChange kind) { CanvasSystem::Mark(obj, kind); }
void EnsureCanvasSystem() { CanvasSystem::Install(); }
}  // namespace detail

}  // namespace engine
