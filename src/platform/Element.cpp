// The element tree: activation, finding, copying and destroying.
#include "platform/Element.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "base/Verify.h"

namespace platform {

Element::Element(Engine& engine, std::string name, Element* parent)
    : engine_(&engine),
      name_(std::move(name)),
      parent_(parent) {}

Element::~Element() = default;

bool Element::activeInHierarchy() const
{
    for (const Element* e = this; e; e = e->parent_)
        if (!e->active_) return false;
    return true;
}

// The element's own destroyed_ flag is enough here, because markDestroyed() sets it on the whole
// subtree.
bool Element::live() const
{
    const Element* top = this;
    while (top->parent_) top = top->parent_;
    return !destroyed_ && engine_->isLiveRoot(top);
}

void Element::setActive(bool active)
{
    // Setting the same value again runs no hooks.
    if (active_ == active) return;
    active_ = active;
    Engine::Dispatch guard(*engine_);
    refreshActivation();
}

void Element::refreshActivation()
{
    // Worked out once for all components of this element; each child works out its own in the
    // recursive call.
    const bool on = !destroyed_ && activeInHierarchy() && live();
    // Index loops: onEnable/onDisable may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Refers to the component itself, not to its slot, so it stays valid when a hook makes
        // components_ grow.
        Component& c = *components_[i];
        if (on && c.enabled_) {
            c.activate();
        } else {
            c.deactivate();
        }
        // A hook may have switched this element again; the nested refresh has handled the rest.
        if (on != (!destroyed_ && activeInHierarchy() && live())) return;
    }
    // A child may leave (e.g. move to the survivors) while it wakes; then the next one has taken its slot.
    // Refreshing an element twice is harmless, skipping one is not.
    for (size_t i = 0; i < children_.size();) {
        // Kept to tell afterwards whether the slot still holds the same child. With children A and
        // B, if A leaves while waking, B slides into slot 0 and i stays 0, so B is not missed.
        Element* child = children_[i].get();
        child->refreshActivation();
        if (i < children_.size() && children_[i].get() == child) ++i;
    }
}

Affine Element::worldTransform() const
{
    Affine m = localTransform();
    // Each ancestor goes on the left: a point passes through this element's own transform first
    // and the root's last.
    for (const Element* e = parent_; e; e = e->parent_) m = e->localTransform() * m;
    return m;
}

bool Element::containsWorldPoint(Vec2 canvasPoint) const
{
    // The point is taken back into local space, so a rotated or scaled element is tested against
    // its true shape, not its bounding box.
    return localRect().contains(worldTransform().inverse().apply(canvasPoint));
}

void Element::fitChildren(Vec2 growth)
{
    // One axis: the parent's low edge moves by -g * pivot, its high edge by g * (1 - pivot).
    auto follow = [](bool low, bool high, float g, float parentPivot, float pivot, float scale, float& position,
                      float& size) {
        if (low && high) {
            size += scale != 0 ? g / scale : 0;
            position += -g * parentPivot + g * pivot;
        } else if (low) {
            position += -g * parentPivot;
        } else if (high) {
            position += g * (1 - parentPivot);
        }
    };
    for (auto& child : children_) {
        Element& c = *child;
        const Anchors a = c.anchors_;
        const Vec2 own = a.column ? Vec2{std::min(growth.x, 0.0f), growth.y} : growth;
        const Vec2 d = own - c.fitted_;
        c.fitted_ = own;
        follow(a.left, a.right, d.x, pivot_.x, c.pivot_.x, c.scale_.x, c.position_.x, c.size_.x);
        follow(a.bottom, a.top, d.y, pivot_.y, c.pivot_.y, c.scale_.y, c.position_.y, c.size_.y);
        c.fitChildren({a.left && a.right && c.scale_.x != 0 ? own.x / c.scale_.x : 0,
            a.top && a.bottom && c.scale_.y != 0 ? own.y / c.scale_.y : 0});
    }
}

void Element::stretchBetween(Vec2 from, Vec2 to, float thickness)
{
    const Vec2 d = to - from;
    position_ = (from + to) * 0.5f;
    size_ = {d.length(), thickness};
    pivot_ = {0.5f, 0.5f};
    scale_ = {1, 1};
    rotation_ = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
}

Element& Element::addChild(std::string name)
{
    children_.push_back(std::make_unique<Element>(*engine_, std::move(name), this));
    return *children_.back();
}

std::unique_ptr<Element> Element::detach()
{
    VERIFY(parent_, "a root element cannot be detached");
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    VERIFY(it != siblings.end(), "element missing from its parent's children");
    // Ownership is taken out before the erase, which would otherwise delete this element. The
    // caller must keep the returned pointer.
    std::unique_ptr<Element> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Element::moveTo(Element& newParent)
{
    // Checked before detaching: below itself, the element would be owned by its own subtree and
    // cut off from the tree.
    for (const Element* e = &newParent; e; e = e->parent_)
        VERIFY(e != this, "an element cannot move below itself");
    std::unique_ptr<Element> self = detach();
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
    Engine::Dispatch guard(*engine_);
    // The new place may differ in liveness or in active ancestors, so the whole subtree is brought
    // into line.
    refreshActivation();
}

int Element::siblingIndex() const
{
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find_if(s.begin(), s.end(), [this](const auto& c) { return c.get() == this; }) -
        s.begin());
}

void Element::setSiblingIndex(int index)
{
    if (!parent_) return;
    auto& s = parent_->children_;
    const int from = siblingIndex();
    // The index is the final position, counted after the removal. In A, B, C, D, moving A to 2
    // gives B, C, A, D; 99 is clamped to 3 and puts A last.
    const int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    auto moving = std::move(s[from]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(moving));
}

Element* Element::child(std::string_view name) const
{
    for (const auto& c : children_)
        if (!c->destroyed_ && c->name_ == name) return c.get();
    return nullptr;
}

Element* Element::find(std::string_view name) const
{
    if (const size_t slash = name.find('/'); slash != std::string_view::npos) {
        // Each step may skip levels, since it searches all descendants. Only the first match of a
        // step is followed: if the rest is not below it, the result is nullptr even when a later
        // namesake has it.
        Element* first = find(name.substr(0, slash));
        return first ? first->find(name.substr(slash + 1)) : nullptr;
    }
    for (const auto& c : children_) {
        // Skips the whole subtree, so an element awaiting removal is not found.
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        if (Element* e = c->find(name)) return e;
    }
    return nullptr;
}

std::vector<Element*> Element::findAllByTag(std::string_view tag)
{
    std::vector<Element*> out;
    auto walk = [&](auto& self, Element& e) -> void {
        if (e.destroyed_) return;
        if (e.tag_ == tag) out.push_back(&e);
        for (auto& c : e.children_) self(self, *c);
    };
    walk(walk, *this);
    return out;
}

Element& Element::copyTo(Element& parent) const
{
    assert(!destroyed_ && "copying a destroyed element");
    auto copyInto = [](auto& self, const Element& from, Element& to) -> void {
        to.tag_ = from.tag_;
        to.active_ = from.active_;
        to.catchesPointer_ = from.catchesPointer_;
        to.position_ = from.position_;
        to.size_ = from.size_;
        to.pivot_ = from.pivot_;
        to.scale_ = from.scale_;
        to.rotation_ = from.rotation_;
        to.anchors_ = from.anchors_;
        // Belongs with position_ and size_, which already include this growth; without it the next
        // fitChildren() would apply it a second time.
        to.fitted_ = from.fitted_;
        to.alpha_ = from.alpha_;
        for (const auto& c : from.components_) {
            std::unique_ptr<Component> copy = c->clone();
            // A component whose clone() gives nothing is left out of the copy.
            if (!copy) continue;
            copy->element_ = &to;
            // Added directly rather than with attach(), so no hook runs on a half-built copy; the
            // refresh after the copying wakes everything.
            to.components_.push_back(std::move(copy));
        }
        for (const auto& c : from.children_)
            if (!c->destroyed_) self(self, *c, to.addChild(c->name_));
    };
    Element& copy = parent.addChild(name_);
    copyInto(copyInto, *this, copy);
    Engine::Dispatch guard(*engine_);
    copy.refreshActivation();
    return copy;
}

void Element::markDestroyed()
{
    destroyed_ = true;
    for (auto& c : children_) c->markDestroyed();
}

void Element::notifyDestroy()
{
    // Children go first, so a parent's components are still there while those below are being
    // destroyed.
    for (auto& c : children_) c->notifyDestroy();
    for (auto& c : components_) c->destroyNow();
}

void Element::destroy()
{
    VERIFY(parent_, "a root element cannot be destroyed");
    if (destroyed_) return;
    Engine::Dispatch guard(*engine_);
    // Marking must precede the refresh: the flag is what makes refreshActivation() deactivate
    // every component below. Removal is requested last, once the hooks have run.
    markDestroyed();
    refreshActivation();
    engine_->requestDestroy(*this);
}

void Element::keepAcrossScreens()
{
    // An element already below the survivors keeps its parent instead of being moved to the top
    // level.
    if (survivesScreenChange()) return;
    moveTo(engine_->survivors());
}

bool Element::survivesScreenChange() const
{
    for (const Element* e = this; e; e = e->parent_)
        if (e == &engine_->survivors()) return true;
    return false;
}

Component& Element::attach(std::unique_ptr<Component> component)
{
    VERIFY(component, "attach needs a component");
    VERIFY(!component->element_, "a component belongs to one element");
    component->element_ = this;
    components_.push_back(std::move(component));
    Component& c = *components_.back();
    // The same conditions as in refreshActivation(). When they do not hold, the component stays
    // asleep until a later refresh finds them met.
    if (!destroyed_ && c.enabled_ && activeInHierarchy() && live()) {
        Engine::Dispatch guard(*engine_);
        c.activate();
    }
    return c;
}

}  // namespace platform
