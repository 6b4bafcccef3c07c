#pragma once
// A node of a screen: name, tag, active flag, transform, children in draw order, components.
//
// A parent owns its children and an element owns its components. Local position is where the element's
// pivot sits in its parent's space (canvas units, origin at the parent's pivot, y up); the element's rectangle
// spans `size` around its pivot ((0.5, 0.5) is the centre). Children are drawn after their parent, in order,
// so later children are on top. Hiding an element (setActive(false)) disables the components of the element
// and of all its children; showing it enables them again.

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace platform {

class Engine;

// The edges of its parent an element keeps its distance to when the parent's rectangle changes size (the
// screen's root is as wide as the screen shows, so this is how bars follow the screen's sides). Both edges of
// an axis stretch the element along it; no edge keeps it where it is relative to the parent's pivot. A column
// stretches across as its parent narrows but never grows past its laid-out width: on a screen wider than the
// layout it stays a centred column, so whatever is anchored inside it keeps to the column's sides.
struct Anchors {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool column = false;
};

class Element {
public:
    // Elements are made with addChild (or by a layout), never on their own.
    Element(Engine& engine, std::string name, Element* parent);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // The element's own flag; it counts only if every ancestor is active too.
    bool active() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // Part of the current screen or of the surviving objects (not a screen still being built, not destroyed).
    bool live() const;
    bool destroyed() const { return destroyed_; }

    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Vec2 scale() const { return scale_; }
    void setScale(Vec2 s) { scale_ = s; }
    Anchors anchors() const { return anchors_; }
    void setAnchors(Anchors anchors) { anchors_ = anchors; }
    // Degrees, counter-clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    // Group alpha: multiplies the alpha of everything drawn by this element and its children.
    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = alpha; }

    // Whether hit-testing stops at this element; switchable at any time.
    bool catchesPointer() const { return catchesPointer_; }
    void setCatchesPointer(bool catches) { catchesPointer_ = catches; }

    // The rectangle in local space (pivot at the origin).
    Rect localRect() const { return {{-pivot_.x * size_.x, -pivot_.y * size_.y}, size_}; }
    Affine localTransform() const { return Affine::compose(position_, rotation_, scale_); }
    // Local space to canvas space.
    Affine worldTransform() const;
    // The canvas point of the rectangle's centre (where the test driver presses).
    Vec2 worldCenter() const { return worldTransform().apply(localRect().center()); }
    // Whether a canvas point falls inside the rectangle.
    bool containsWorldPoint(Vec2 canvasPoint) const;
    // Places this element as a straight bar of `thickness` from `from` to `to` (points in the parent's space):
    // how lines such as a traced path are drawn with a Picture.
    void stretchBetween(Vec2 from, Vec2 to, float thickness);

    Element* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
    // Creates a child drawn on top of the existing ones.
    Element& addChild(std::string name);
    // Moves this element under `newParent` (on top), keeping its local transform.
    void moveTo(Element& newParent);
    int siblingIndex() const;
    // Moves this element to position `index` among its siblings (clamped); 0 is drawn first.
    void setSiblingIndex(int index);

    // The first descendant with this name, depth-first in draw order (inactive ones included), or nullptr.
    // A path "A/B/C" walks named descendants step by step.
    Element* find(std::string_view name) const;
    // The direct child with this name, or nullptr.
    Element* child(std::string_view name) const;
    // Every descendant (and this element) whose tag is `tag`, in draw order.
    std::vector<Element*> findAllByTag(std::string_view tag);

    // A deep copy of this element, its components and children, added on top of `parent`'s children. If the
    // parent is live and active, the copies' components get awake and onEnable at once. Fields of copied
    // components that point at elements still point at the originals.
    Element& copyTo(Element& parent) const;
    // Disables everything below at once and removes the element when no component code is running (at the
    // end of the current frame phase, or at once outside a frame). Its routines never run again.
    void destroy();
    // Moves this element out of the screen into the surviving objects: it lives on across screen loads.
    void keepAcrossScreens();
    bool survivesScreenChange() const;

    // Adds a component; if the element is active in a live screen it is woken and enabled at once.
    template <class T, class... Args>
    T& add(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "add<T>: T must be a Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // Adds a component built elsewhere (a layout's named component).
    Component& attach(std::unique_ptr<Component> component);
    // The first component of type T, or nullptr.
    template <class T>
    T* get() const
    {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first component of type T on this element or below it, depth-first.
    template <class T>
    T* getInChildren() const
    {
        if (T* t = get<T>()) return t;
        for (const auto& c : children_)
            if (T* t = c->getInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Component;

    // Brings every component below into line with its element's activeInHierarchy and liveness.
    void refreshActivation();
    void markDestroyed();
    // Calls onDestroy on every woken component below (children first).
    void notifyDestroy();
    std::unique_ptr<Element> detach();
    // Moves and stretches the anchored elements below after this element's rectangle grew by `growth`
    // beyond its laid-out size (negative: shrank). Repeating it with the same growth changes nothing.
    void fitChildren(Vec2 growth);

    Engine* engine_;
    std::string name_;
    std::string tag_;
    Element* parent_ = nullptr;
    bool active_ = true;
    bool destroyed_ = false;
    bool catchesPointer_ = false;
    Vec2 position_;
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 scale_{1, 1};
    Anchors anchors_;
    Vec2 fitted_;  // the parent's growth already applied to position_ and size_
    float rotation_ = 0;
    float alpha_ = 1;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
