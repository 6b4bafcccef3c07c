// Reading layout files into element trees, with messages that say where a layout is wrong.
#include "platform/LayoutLoader.h"

#include <nlohmann/json.hpp>

#include <set>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/RawPicture.h"
#include "platform/Toggle.h"

namespace platform {

using base::Error;
using base::Status;

namespace {

using nlohmann::json;

// Failure inside the recursive build; caught once at the top and turned into a Status.
struct LayoutError {
    std::string message;
};

class Builder {
public:
    Builder(Engine& engine, std::string source) : engine_(engine),
                                                  source_(std::move(source)) {}

    void elements(const json& list, Element& parent, const std::string& path)
    {
        if (!list.is_array()) fail(path, "\"elements\"/\"children\" must be a list");
        for (const json& item : list) element(item, parent, path);
    }

private:
    [[noreturn]] void fail(const std::string& path, const std::string& what) const
    {
        throw LayoutError{source_ + ": " + (path.empty() ? std::string("top level") : "element \"" + path + "\"") + ": " +
            what};
    }

    void checkKeys(const json& obj, const std::set<std::string>& allowed, const std::string& path,
        const std::string& where) const
    {
        if (!obj.is_object()) fail(path, where + " must be an object");
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!allowed.count(it.key())) fail(path, "unknown key \"" + it.key() + "\"" + (where.empty() ? "" : " in " + where));
    }

    float number(const json& v, const std::string& path, const char* key) const
    {
        if (!v.is_number()) fail(path, std::string("\"") + key + "\" must be a number");
        return v.get<float>();
    }

    Vec2 vec(const json& v, const std::string& path, const char* key) const
    {
        if (v.is_number()) return {v.get<float>(), v.get<float>()};
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(path, std::string("\"") + key + "\" must be [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }

    bool boolean(const json& v, const std::string& path, const char* key) const
    {
        if (!v.is_boolean()) fail(path, std::string("\"") + key + "\" must be true or false");
        return v.get<bool>();
    }

    std::string text(const json& v, const std::string& path, const char* key) const
    {
        if (!v.is_string()) fail(path, std::string("\"") + key + "\" must be a string");
        return v.get<std::string>();
    }

    // "anchor": one edge ("left") or a list (["left", "right"]); "all" is the four; "column" is left and right
    // capped at the laid-out width.
    Anchors anchors(const json& v, const std::string& path) const
    {
        const char* usage =
            "\"anchor\" is \"left\", \"right\", \"top\", \"bottom\", \"all\", \"column\" or a list of them";
        Anchors a;
        auto add = [&](const json& edge) {
            const std::string name = edge.is_string() ? edge.get<std::string>() : std::string();
            if (name == "left")
                a.left = true;
            else if (name == "right")
                a.right = true;
            else if (name == "top")
                a.top = true;
            else if (name == "bottom")
                a.bottom = true;
            else if (name == "all")
                a = {true, true, true, true, a.column};
            else if (name == "column")
                a.left = a.right = a.column = true;
            else
                fail(path, usage);
        };
        if (v.is_array()) {
            for (const json& edge : v) add(edge);
        } else {
            add(v);
        }
        return a;
    }

    Color color(const json& v, const std::string& path) const
    {
        if (v.is_string()) {
            if (auto c = Color::parse(v.get<std::string>())) return *c;
            fail(path, "bad colour \"" + v.get<std::string>() + "\"");
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float p[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < v.size(); ++i) p[i] = number(v[i], path, "color");
            return {p[0], p[1], p[2], p[3]};
        }
        fail(path, "a colour is \"#RRGGBB[AA]\", a name or [r, g, b, a]");
    }

    void element(const json& e, Element& parent, const std::string& parentPath)
    {
        static const std::set<std::string> keys{"name", "tag", "active", "position", "size", "pivot",
            "scale", "rotation", "alpha", "anchor", "catchPointer", "picture", "label",
            "rawPicture", "button", "toggle", "components", "children"};
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
            fail(parentPath, "every element needs a \"name\" string");
        const std::string name = e["name"].get<std::string>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        checkKeys(e, keys, path, "");
        Element& el = parent.addChild(name);
        if (e.contains("tag")) el.setTag(text(e["tag"], path, "tag"));
        if (e.contains("position")) el.setPosition(vec(e["position"], path, "position"));
        if (e.contains("size")) el.setSize(vec(e["size"], path, "size"));
        if (e.contains("pivot")) el.setPivot(vec(e["pivot"], path, "pivot"));
        if (e.contains("scale")) el.setScale(vec(e["scale"], path, "scale"));
        if (e.contains("rotation")) el.setRotation(number(e["rotation"], path, "rotation"));
        if (e.contains("alpha")) el.setAlpha(number(e["alpha"], path, "alpha"));
        if (e.contains("anchor")) el.setAnchors(anchors(e["anchor"], path));

        if (e.contains("picture")) {
            const json& p = e["picture"];
            checkKeys(p, {"color", "image", "radius"}, path, "picture");
            Picture& pic = el.add<Picture>();
            if (p.contains("color")) pic.setColor(color(p["color"], path));
            if (p.contains("image")) {
                pic.setImage(text(p["image"], path, "image"));
                if (auto file = engine_.resources().picture(pic.image()); !file) fail(path, file.error());
            }
            if (p.contains("radius")) pic.setCornerRadius(number(p["radius"], path, "radius"));
        }
        if (e.contains("rawPicture")) {
            const json& p = e["rawPicture"];
            checkKeys(p, {"color"}, path, "rawPicture");
            RawPicture& raw = el.add<RawPicture>();
            if (p.contains("color")) raw.setColor(color(p["color"], path));
        }
        if (e.contains("label")) label(e["label"], el, path);
        bool clickable = false;
        if (e.contains("button")) {
            const json& b = e["button"];
            checkKeys(b, {"usable"}, path, "button");
            Button& button = el.add<Button>();
            if (b.contains("usable")) button.setUsable(boolean(b["usable"], path, "usable"));
            clickable = true;
        }
        if (e.contains("components")) {
            const json& list = e["components"];
            if (!list.is_array()) fail(path, "\"components\" must be a list of names");
            for (const json& c : list) {
                const std::string kind = text(c, path, "components");
                std::unique_ptr<Component> made = engine_.componentTypes().make(kind);
                if (!made) fail(path, "unknown component \"" + kind + "\"");
                el.attach(std::move(made));
            }
        }
        el.setCatchesPointer(e.contains("catchPointer") ? boolean(e["catchPointer"], path, "catchPointer")
                                                        : clickable || e.contains("toggle"));
        if (e.contains("children")) elements(e["children"], el, path);
        // After the children: a toggle's checkmark is usually one of them.
        if (e.contains("toggle")) {
            const json& t = e["toggle"];
            checkKeys(t, {"on", "checkmark", "caption", "captionOn"}, path, "toggle");
            Toggle& toggle = el.add<Toggle>();
            if (t.contains("checkmark")) {
                const std::string mark = text(t["checkmark"], path, "checkmark");
                Element* m = el.find(mark);
                if (!m) fail(path, "no checkmark element \"" + mark + "\" below it");
                toggle.setCheckmark(m);
            }
            if (t.contains("caption") != t.contains("captionOn")) fail(path, "\"caption\" and \"captionOn\" go together");
            if (t.contains("caption")) {
                const std::string name = text(t["caption"], path, "caption");
                Element* c = el.find(name);
                Label* caption = c ? c->get<Label>() : nullptr;
                if (!caption) fail(path, "no caption label \"" + name + "\" below it");
                toggle.setCaption(caption, color(t["captionOn"], path));
            }
            if (t.contains("on")) toggle.setOn(boolean(t["on"], path, "on"));
        }
        if (e.contains("active")) el.setActive(boolean(e["active"], path, "active"));
    }

    void label(const json& l, Element& el, const std::string& path)
    {
        checkKeys(l, {"text", "size", "color", "font", "align", "valign", "wrap"}, path, "label");
        Label& label = el.add<Label>();
        if (l.contains("text")) label.setText(text(l["text"], path, "text"));
        if (l.contains("size")) label.setFontSize(static_cast<int>(number(l["size"], path, "size")));
        if (l.contains("color")) label.setColor(color(l["color"], path));
        if (l.contains("font")) {
            label.setFont(text(l["font"], path, "font"));
            if (!engine_.fonts().has(label.font() + "-Regular")) fail(path, "no font \"" + label.font() + "\" in fonts/");
        }
        HAlign h = label.hAlign();
        VAlign v = label.vAlign();
        if (l.contains("align")) {
            const std::string a = text(l["align"], path, "align");
            if (a == "left")
                h = HAlign::Left;
            else if (a == "center")
                h = HAlign::Center;
            else if (a == "right")
                h = HAlign::Right;
            else
                fail(path, "\"align\" is left, center or right");
        }
        if (l.contains("valign")) {
            const std::string a = text(l["valign"], path, "valign");
            if (a == "top")
                v = VAlign::Top;
            else if (a == "middle")
                v = VAlign::Middle;
            else if (a == "bottom")
                v = VAlign::Bottom;
            else
                fail(path, "\"valign\" is top, middle or bottom");
        }
        label.setAlignment(h, v);
        if (l.contains("wrap")) label.setWrap(boolean(l["wrap"], path, "wrap") ? TextWrap::Wrap : TextWrap::Overflow);
    }

    Engine& engine_;
    std::string source_;
};

}  // namespace

Status buildLayoutFromText(Engine& engine, Element& root, std::string_view text, std::string_view source)
{
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        return Error{std::string(source) + ": " + e.what()};
    }
    try {
        Builder builder(engine, std::string(source));
        if (!doc.is_object() || !doc.contains("elements")) throw LayoutError{std::string(source) + ": needs {\"elements\": [...]}"};
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "elements") throw LayoutError{std::string(source) + ": unknown key \"" + it.key() + "\""};
        builder.elements(doc["elements"], root, "");
    } catch (const LayoutError& e) {
        return Error{e.message};
    }
    return {};
}

Status buildLayout(Engine& engine, Element& root, std::string_view name)
{
    const std::string asset = "layouts/" + std::string(name) + ".json";
    const std::string text = TRY(engine.resources().text(asset));
    return buildLayoutFromText(engine, root, text, (engine.resources().root() / asset).string());
}

}  // namespace platform
